# The file dialogs under the Chinese locale: Qt's file system model writes
# sizes and dates in the system locale, which Qt reads from the environment.
list(APPEND KY_TEST_ENVIRONMENT_MODIFICATION "LANG=set:zh_CN.UTF-8" "LC_ALL=set:zh_CN.UTF-8")
