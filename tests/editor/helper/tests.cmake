# The file helpers hold under the C locale: the editor makes UTF-8 its local
# 8-bit codec, so Chinese file names still reach the system as UTF-8.
list(APPEND KY_TEST_ENVIRONMENT_MODIFICATION "LANG=set:C" "LC_ALL=set:C")
