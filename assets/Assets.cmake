# The full-screen pictures: their sources in assets/pictures/ are turned into C++ at build time by
# the picture tool, and the result is compiled into the program's library.

add_executable(vkc_picture_tool
  ${CMAKE_SOURCE_DIR}/tools/picture_tool.cpp
  ${CMAKE_SOURCE_DIR}/tools/picture_codec.cpp
  ${CMAKE_SOURCE_DIR}/src/text/cp437.cpp)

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

# The codec goes into the library too, so that the tests can read and write picture sources.
target_sources(vkc PRIVATE ${VKC_PICTURES_CPP} ${CMAKE_SOURCE_DIR}/tools/picture_codec.cpp)
target_include_directories(vkc INTERFACE ${CMAKE_SOURCE_DIR}/tools)
