// The program of one game folder's link check (CMakeLists.txt): it links the folder's whole
// library with only the folders below it, so a call into a folder above fails to link.
int main() { return 0; }
