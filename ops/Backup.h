#pragma once
// The unattended backup: lock, dump, unlock, keep the last N, each step verified by the files,
// through the same operations the buttons run.
#include "BackupExit.h"
#include "ClientRun.h"
#include "Copies.h"
#include "settings/BackupSettings.h"

// How a dump is proven: its file written in this run and not empty, or also loaded into a
// scratch base (TrialRestore.h) once the base is unlocked.
namespace ops {
enum class Verify { File, Restore };
} // namespace ops

struct BackupPlan {
    client::Login login;
    std::wstring archiveFolder;
    bool lock = true;
    unsigned keep = 0;
    ops::Verify verify = ops::Verify::File;
    std::wstring verifyFolder; // where the scratch base goes; empty: the archive folder
    std::vector<CopyDestination> copies; // where each proven dump is copied, in CopyTo's order
};

// One base's section as the run takes it.
BackupPlan BackupPlanOf(const BackupSettings& settings);

// Runs the whole backup and writes its journal through the report; returns the exit code of the
// first failure (the later steps that must still run, the unlock above all, run all the same).
// dumpFile, when given, receives the dump this run made and kept under the dump's name; watch, when
// given, hears how far each copy is; copies, when given, receives the proven copies of that dump.
BackupExit RunBackup(const ClientSetup& client, const BackupPlan& plan, ClientReport& report,
                     std::wstring* dumpFile = nullptr, CopyWatch* watch = nullptr,
                     std::vector<RunCopy>* copies = nullptr);
