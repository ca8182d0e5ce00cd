# The full-screen pictures: their sources in assets/pictures/ are turned into C++ at build time by
# the picture tool, and the result is the screen pictures' layer (src/images/ holds its header).

# The editable text form of a picture and its conversions, for the tool and the tests.
add_library(vkc_picture_codec STATIC ${CMAKE_SOURCE_DIR}/tools/picture_codec.cpp)
target_include_directories(vkc_picture_codec PUBLIC ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(vkc_picture_codec PRIVATE vkc_text)

add_executable(vkc_picture_tool ${CMAKE_SOURCE_DIR}/tools/picture_tool.cpp)
target_link_libraries(vkc_picture_tool PRIVATE vkc_picture_codec vkc_text)

set(VKC_PICTURES
  MainBackdrop
  ExitScreen
  NoVideoScreen
  CoderBackdrop
  CourierBackdrop
  MemberBackdrop
  DistroBackdrop)

set(VKC_PICTURE_SOURCES "")
foreach(picture IN LISTS VKC_PICTURES)
  list(APPEND VKC_PICTURE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/pictures/${picture}.pic)
endforeach()

set(VKC_PICTURES_CPP ${CMAKE_BINARY_DIR}/generated/screen_images_data.cpp)
add_custom_command(
  OUTPUT ${VKC_PICTURES_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND vkc_picture_tool cpp ${VKC_PICTURES_CPP} ${VKC_PICTURE_SOURCES}
  DEPENDS vkc_picture_tool ${VKC_PICTURE_SOURCES}
  COMMENT "Compiling the screen pictures"
  VERBATIM)

# The pictures are pages of the text screen; the forms (which show their backdrops) and the shell
# link them.
vkc_layer(vkc_images images PUBLIC vkc_screen SOURCES ${VKC_PICTURES_CPP})
