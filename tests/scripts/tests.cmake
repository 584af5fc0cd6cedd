# The balance report (scripts/balance) end to end on a few seconds of play, so the script keeps
# working as the summary and the game change. Debian's python3, where python3-matplotlib lives.
add_test(NAME scripts.balance
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/BalanceTest.py $<TARGET_FILE:roadmerge>)
set_tests_properties(scripts.balance PROPERTIES TIMEOUT 900)
