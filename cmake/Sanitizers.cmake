# The ASan+UBSan build: -DCATCOUNTER_SANITIZE=ON applies to every target.
if(CATCOUNTER_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
