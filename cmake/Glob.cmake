# Every folder lists its sources by globbing, so adding a file needs no edit here.
function(courier_sources out dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(${out} ${files} PARENT_SCOPE)
endfunction()
