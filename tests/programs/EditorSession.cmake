# The programs of the editor's scripted session (scripts/editor-session.sh), built with the
# programs as well as with the tests: the run command plays the session without a display.
# The fake world editor: a peer of the editor's link written from the protocol alone
# (support/LinkWire.h), run on a thread by the tests and as a program (FakeWorldEditorProgram.cpp)
# for runs of the editor against it by hand or by a test.
add_library(xn_fake_world_editor_lib STATIC ${PROJECT_SOURCE_DIR}/tests/support/FakeWorldEditor.cpp)
target_include_directories(xn_fake_world_editor_lib PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(xn_fake_world_editor_lib PUBLIC xn_engine)
add_executable(xn_fake_world_editor ${CMAKE_CURRENT_LIST_DIR}/FakeWorldEditorProgram.cpp $<TARGET_OBJECTS:xn_variant_editor>)
target_link_libraries(xn_fake_world_editor PRIVATE xn_fake_world_editor_lib)
set_target_properties(xn_fake_world_editor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
# The session's checker (EditorSessionCheck.cpp): what the session left against its own
# rendering over the engine and the noise library.
add_executable(xn_editor_session_check ${CMAKE_CURRENT_LIST_DIR}/EditorSessionCheck.cpp $<TARGET_OBJECTS:xn_variant_editor>)
target_include_directories(xn_editor_session_check PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(xn_editor_session_check PRIVATE xn_noise xn_engine)
set_target_properties(xn_editor_session_check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
