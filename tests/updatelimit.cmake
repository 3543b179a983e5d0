# The update check against a hostile loopback server (a version file of 1.5 GB, an
# installer announced far too large) run again in a process of its own under a 2 GB
# memory limit: the check must end in its failure message with the program running.
# AddressSanitizer reserves terabytes of address space, so its build limits the resident
# memory instead of the address space.
if(KESTRILON_GUI AND TARGET test_qt)
  set(update_filter --gtest_filter=UpdateCheckTest.AHugeVersionFileAndAnOversizedInstallerEndInTheFailureMessage)
  if(KESTRILON_SANITIZE)
    add_test(NAME UpdateCheckUnderAMemoryLimit COMMAND test_qt ${update_filter})
    set_tests_properties(UpdateCheckUnderAMemoryLimit PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:hard_rss_limit_mb=2048")
  else()
    add_test(NAME UpdateCheckUnderAMemoryLimit COMMAND prlimit --as=2147483648 $<TARGET_FILE:test_qt> ${update_filter})
    set_tests_properties(UpdateCheckUnderAMemoryLimit PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endif()
