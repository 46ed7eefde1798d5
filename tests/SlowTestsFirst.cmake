# Read by ctest after the discovered tests: the slowest start first, so that on two cores the
# run does not end waiting on one long test started last. ctest passes over a name missing from
# this build (the sanitizer build has no window tests). The fuzz targets, slow too, are ranked
# in fuzz/CMakeLists.txt.
foreach(slow IN ITEMS
    Scripts/CrashSafety.EveryKillLeavesACommittedStateAndTheGamePlaysOn/playthrough
    TutorialExplorer.EveryStartLeavesATutorialThatTheHintsFinish
    RivalsRaceTest.OverTenSeedsPerTrackTheRaceIsDecidedByTheDriving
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
  set_tests_properties(${slow} PROPERTIES COST 1000)
endforeach()
