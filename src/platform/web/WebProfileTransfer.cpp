#include "platform/web/WebProfileTransfer.h"

#include <emscripten.h>

namespace {
// Between frames would be too late for the file picker, which a browser opens only shortly
// after the player's tap; the button's click runs in the frame right after the release.
EM_JS(void, cc_js_profile, (int kind), { Module.cc.profile(kind); });
}  // namespace

namespace plat::web {

void WebProfileTransfer::exportProfile() { cc_js_profile(0); }
void WebProfileTransfer::importProfile() { cc_js_profile(1); }

}  // namespace plat::web
