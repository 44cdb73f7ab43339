# Shared by the scripts that read the tree (tests/layers, tests/docs) and run as ctest's tests.
#
#   ruvo_report_tree_faults(<faults list> <what they are>)
# prints each fault and fails the script, counting them, when there is any.
function(ruvo_report_tree_faults faults what)
    foreach(fault IN LISTS faults)
        message(NOTICE "${fault}")
    endforeach()
    list(LENGTH faults count)
    if(count GREATER 0)
        message(FATAL_ERROR "${count} ${what}")
    endif()
endfunction()
