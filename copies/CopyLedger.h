#pragma once
// The record of the copies this tool made on one destination for one base, kept in the base's
// archive folder (never on the destination: nothing there decides what is counted or deleted).
//   bdadmin81-copies-<destination>.txt, UTF-8, CRLF: comment lines for people, then "seal=" and
//   the sealed text (Seal.h): record=copy-ledger, archive=, base=, copy=<destination's name>,
//   target=<its Target>, and one dump=<name>\t<size>\t<sha-256>\t<made> a proven copy.
#include <optional>
#include <string>
#include <vector>

#include "basefiles/DumpLedger.h"

class CopyLedger {
public:
    // Never raises over what the file holds: one that is not ours comes back so, with why.
    static CopyLedger Read(const std::wstring& archiveFolder, const std::wstring& baseFolder,
                           const std::wstring& copyName, const std::wstring& target);

    bool Ours() const { return whyNotOurs_.empty(); }
    const std::wstring& WhyNotOurs() const { return whyNotOurs_; }
    // The record was kept for another Target of this destination: its copies are not counted here.
    const std::optional<std::wstring>& FormerTarget() const { return formerTarget_; }
    std::wstring Path() const;
    const std::vector<LedgerEntry>& Entries() const { return entries_; }
    const LedgerEntry* Find(const std::wstring& name) const;

    void Add(LedgerEntry entry);
    void Forget(const std::wstring& name);
    // Raises base::Exception.
    void Write() const;

private:
    std::wstring archive_, base_, copy_, target_, whyNotOurs_;
    std::optional<std::wstring> formerTarget_;
    std::vector<LedgerEntry> entries_;
};

std::wstring CopyLedgerName(const std::wstring& copyName);
