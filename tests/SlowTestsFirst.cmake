# Read by ctest after the discovered tests: the slowest start first, so that on two cores the
# run does not end waiting on one long test started last. A test missing from this build (the
# sanitizer build has no window tests) is passed over. The fuzz targets, slow too, are ranked
# in fuzz/CMakeLists.txt.
cmake_policy(PUSH)
cmake_policy(SET CMP0064 NEW)  # if(TEST name)
foreach(slow IN ITEMS
    Scripts/CrashSafety.EveryKillLeavesACommittedStateAndTheGamePlaysOn/playthrough
    TutorialExplorer.EveryStartLeavesATutorialThatTheHintsFinish
    Files/WrongKindTest.EveryValueOfAnyKindIsReportedNeverThrown/FighterAnimator
    WindowFrameAllocationTest.MergeBoardAtRest
    FightTuning.ARandomReleaseInTheGreenWinsAboutHalfTheTime
    FightTuning.PerfectTimingWinsTheFirstFights
    TimeAway.AKilledGameCountsFromItsLastSave
    WindowScreenshotTestFightAndSound.TheMusicPlaysAtTheMusicVolumeAndStopsAtZero
    WindowScreenshotTestFightAndSound.AFightsMixSoundsAtTheHitsAndTheResult
    PrefsStoreFailure.HardKillLeavesTheFileAtTheEndOfAFrame
    Determinism.ThePlaythroughLeavesTheSameSaveEveryTime
    Soak.RandomPlayKeepsTheGameSound)
  if(TEST ${slow})
    set_tests_properties(${slow} PROPERTIES COST 1000)
  endif()
endforeach()
cmake_policy(POP)
