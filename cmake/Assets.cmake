# The client's pictures, fonts, sounds and particle files are drawn at build time by our own
# tool (tools/make-assets) into the build tree. Like the nanopb generator it runs on Debian's own
# interpreter, where python3-pil lives, and it runs again only when one of its files changes.
set(VANTO_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
set(VANTO_ASSET_TOOL ${CMAKE_SOURCE_DIR}/tools/make-assets)
file(GLOB VANTO_ASSET_TOOL_FILES CONFIGURE_DEPENDS ${VANTO_ASSET_TOOL}/*.py ${VANTO_ASSET_TOOL}/*.json
     ${VANTO_ASSET_TOOL}/games/*.py ${VANTO_ASSET_TOOL}/games/*.json)
# Each game of the games list adds its own frames (tools/make-assets/games/<game>.json) when it has any.
set(VANTO_ASSET_GAME_ARGS "")
foreach(game ${VANTO_GAMES})
  list(APPEND VANTO_ASSET_GAME_ARGS --game ${game})
endforeach()

# The stamp lives inside the output folder, which the tool empties first: a run that fails, or a
# folder deleted by hand, leaves no stamp, so the next build draws everything again.
add_custom_command(
  OUTPUT ${VANTO_ASSETS_DIR}/.complete
  COMMAND ${VANTO_SYSTEM_PYTHON} ${VANTO_ASSET_TOOL}/make_assets.py --out ${VANTO_ASSETS_DIR} ${VANTO_ASSET_GAME_ARGS}
  COMMAND ${CMAKE_COMMAND} -E touch ${VANTO_ASSETS_DIR}/.complete
  DEPENDS ${VANTO_ASSET_TOOL_FILES}
  COMMENT "Drawing the client's art, fonts, sounds and particle files"
  VERBATIM)
add_custom_target(assets ALL DEPENDS ${VANTO_ASSETS_DIR}/.complete)
