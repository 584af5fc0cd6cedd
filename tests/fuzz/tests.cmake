# libFuzzer target over the stored progress record and configuration assets. Needs clang;
# with g++ (the default) it is simply not built. See the README for a clang configure.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(fuzz_stored_record ${CMAKE_CURRENT_LIST_DIR}/StoredRecordFuzz.cpp)
  target_compile_options(fuzz_stored_record PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(fuzz_stored_record PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_stored_record PRIVATE game roadmerge_warnings)
endif()
