# What the game ships from assets/: the pictures, the skin catalogue and the icon; the scores
# stay behind, their rendered sounds go instead. The same lists are compiled into the game,
# which checks at start that none of them is missing.
file(GLOB PP_SHIPPED_SPRITES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/assets
  ${CMAKE_SOURCE_DIR}/assets/sprites/*.svg)
list(SORT PP_SHIPPED_SPRITES)
set(PP_SHIPPED_ASSETS ${PP_SHIPPED_SPRITES} skins/catalogue.json icon.svg)
set(PP_SHIPPED_SOUNDS)
foreach(score ${SOUND_SCORES})
  get_filename_component(name ${score} NAME_WE)
  # The page packs its effects (tools/web/pack_sounds.cpp); the songs stay WAVs everywhere.
  if(PP_PACKED_SOUNDS AND NOT name MATCHES "^song_")
    list(APPEND PP_SHIPPED_SOUNDS ${name}.pps)
  else()
    list(APPEND PP_SHIPPED_SOUNDS ${name}.wav)
  endif()
endforeach()
list(SORT PP_SHIPPED_SOUNDS)
function(pp_cxx_string_list out)
  set(text "")
  foreach(item ${ARGN})
    string(APPEND text "        \"${item}\",\n")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
pp_cxx_string_list(PP_ASSET_LINES ${PP_SHIPPED_ASSETS})
pp_cxx_string_list(PP_SOUND_LINES ${PP_SHIPPED_SOUNDS})
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/ShippedFileList.cpp CONTENT
"// Made by cmake/ShippedFiles.cmake from the asset tree; edit the assets, not this.
#include \"app/ShippedFiles.h\"

const std::vector<std::string>& shippedAssetFiles() {
    static const std::vector<std::string> files = {
${PP_ASSET_LINES}    };
    return files;
}

const std::vector<std::string>& shippedSoundFiles() {
    static const std::vector<std::string> files = {
${PP_SOUND_LINES}    };
    return files;
}
")
target_sources(pp_app PRIVATE ${CMAKE_BINARY_DIR}/generated/ShippedFileList.cpp)
