# The game's targets from the bottom up, one layer per entry. A game target links and
# includes only targets of a lower layer (and the engine and outside libraries); targets of
# one layer know nothing of each other; the engine links and includes no game target.
# Every target sits in the folder of its name; checked by cmake/check_link_order.cmake.
set(SALON_GAME_LAYERS
  "app_base"
  "bridge plugins"
  "app"
  "settings_panel"
  "spa makeup dressup"
  "menus"
  "game"
)
# Top-level folders whose targets are not game targets: the engine below, and what links
# the game from above.
set(SALON_NON_GAME_FOLDERS engine frontends tests benchmarks fuzz assets)

# Writes `file`, a CMake script that sets for every target of the source tree its folder
# (relative to the source root) and the targets it links directly. Call it once every
# target is defined.
function(salon_write_link_graph file)
  set(text "# Generated at configure time: every target's folder and direct links.\n")
  set(dirs ${CMAKE_SOURCE_DIR})
  set(all)
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "UTILITY")
        continue()
      endif()
      file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${dir})
      set(links)
      foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(values ${target} ${property})
        if(values)
          list(APPEND links ${values})
        endif()
      endforeach()
      list(REMOVE_DUPLICATES links)
      # Written as quoted CMake strings: generator expressions stay text.
      string(REPLACE "\\" "\\\\" links "${links}")
      string(REPLACE "$" "\\$" links "${links}")
      string(REPLACE "\"" "\\\"" links "${links}")
      list(APPEND all ${target})
      string(APPEND text "set(folder_${target} \"${folder}\")\nset(links_${target} \"${links}\")\n")
    endforeach()
  endwhile()
  string(APPEND text "set(all_targets \"${all}\")\n")
  file(WRITE ${file} "${text}")
endfunction()
