# The demo city for render tests and benchmarks: defined by whichever of them is built first,
# so the benchmarks have it with the tests off.
if(NOT TARGET sirenline_demo_scene)
  sirenline_module(sirenline_demo_scene SOURCES "${CMAKE_CURRENT_LIST_DIR}/demo_scene.cpp"
    DEPS sirenline_engine_render)
endif()
