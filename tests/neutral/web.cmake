# The neutral suites on WebAssembly (wasm32, where the picture readers ship), run by node with the
# host's file system as the module's own (NODERAWFS), so that the tests read the committed
# pictures and fuzz inputs where they lie, and node runs the reference djpeg for them. No page
# runs here: the test main installs the headless back end (tests/support), and the module is told
# it is in node, not in the web back end's page.
# Where a throw lies is the web back end's own rule (its module, no offset), and the type of the
# exception being handled its own JavaScript call: from its files that need no page.
set(web ${PROJECT_SOURCE_DIR}/platform/web)
target_sources(neutral_tests PRIVATE ${web}/ModuleSite.cpp ${web}/ThrowSites.cpp)
target_link_options(neutral_tests PRIVATE
    "SHELL:--js-library ${web}/exceptions.js"
    -sENVIRONMENT=node
    -sNODERAWFS=1
    -sALLOW_MEMORY_GROWTH=1
    -sEXIT_RUNTIME=1
    # The picture fixtures hand djpeg's output over in memory from malloc.
    "SHELL:-sEXPORTED_FUNCTIONS=[\"_main\",\"_malloc\",\"_free\"]"
    # Compiled at once, not fetched: node has a fetch of its own, which Emscripten 3.1.6 would use
    # on the module's file name and fail.
    -sWASM_ASYNC_COMPILATION=0)
set_property(TARGET neutral_tests APPEND PROPERTY LINK_DEPENDS ${web}/exceptions.js)
set_target_properties(neutral_tests PROPERTIES SUFFIX .js)
set(CIPHERDISK_NODE /usr/bin/node CACHE FILEPATH "The node that runs the WebAssembly test programs")
add_test(NAME web.neutral COMMAND ${CIPHERDISK_NODE} $<TARGET_FILE:neutral_tests>)
set_tests_properties(web.neutral PROPERTIES TIMEOUT 600)
