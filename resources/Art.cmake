# The program's own art, made at build time by a generator of ours (resources/art):
# the built-in pictures, embedded in the resource table, and the files of the program
# folder (the banner, the page sound and the help texts), put beside the program.
# Included from src/app, so the program folder is the current binary folder.

set(art_catalogue_sources "${PROJECT_SOURCE_DIR}/resources/art/PictureCatalogue.cpp")
add_library(qm_art_catalogue STATIC ${art_catalogue_sources})
target_include_directories(qm_art_catalogue PUBLIC "${PROJECT_SOURCE_DIR}/resources" "${PROJECT_SOURCE_DIR}/src")

file(GLOB art_generator_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/resources/art/*.cpp")
list(REMOVE_ITEM art_generator_sources ${art_catalogue_sources})
add_executable(qm_artgen ${art_generator_sources})
target_link_libraries(qm_artgen PRIVATE qm_art_catalogue qm_platform GIF::GIF)

set(art_out "${CMAKE_BINARY_DIR}/resources/art")
set(QM_PICTURE_DATA "${art_out}/PictureData.cpp")
add_custom_command(
  OUTPUT "${QM_PICTURE_DATA}" "${art_out}/Pagewright.dat" "${art_out}/Page.wav"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${art_out}"
  # The generator's own leaks at exit are of no interest to the build.
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:qm_artgen> "${art_out}"
  DEPENDS qm_artgen
  COMMENT "Drawing the built-in pictures, the banner and the page sound"
  VERBATIM)

# The program folder: what the program finds beside itself.
set(program_folder "${CMAKE_CURRENT_BINARY_DIR}")
set(program_files
  "${program_folder}/Pagewright.dat"
  "${program_folder}/Sound/Page.wav"
  "${program_folder}/Help/WhatNew.txt"
  "${program_folder}/Help/Help.txt")
add_custom_command(
  OUTPUT ${program_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory "${program_folder}/Sound" "${program_folder}/Help"
  COMMAND ${CMAKE_COMMAND} -E copy "${art_out}/Pagewright.dat" "${program_folder}/Pagewright.dat"
  COMMAND ${CMAKE_COMMAND} -E copy "${art_out}/Page.wav" "${program_folder}/Sound/Page.wav"
  COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/resources/help/WhatNew.txt" "${program_folder}/Help/WhatNew.txt"
  COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/resources/help/Help.txt" "${program_folder}/Help/Help.txt"
  DEPENDS "${art_out}/Pagewright.dat" "${art_out}/Page.wav"
          "${PROJECT_SOURCE_DIR}/resources/help/WhatNew.txt" "${PROJECT_SOURCE_DIR}/resources/help/Help.txt"
  COMMENT "Putting the banner, the page sound and the help texts into the program folder"
  VERBATIM)
add_custom_target(qm_program_files ALL DEPENDS ${program_files})
