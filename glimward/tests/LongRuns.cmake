# Timeouts of the end-to-end players that play for many minutes, set once ctest has their names: the
# whole campaign in one run of the game plays five levels, a quarter of an hour on a loaded machine.
set_tests_properties(glimward.CampaignPlayer.AFreshSlotPlaysTheWholeCampaignWithKeys PROPERTIES TIMEOUT 2400)
