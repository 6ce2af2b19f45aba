#pragma once

// What a picture is drawn from, copied when the picture starts into an engine of the picture's own:
// every variable with its value, range, step and colours, and the plotted formula records with their
// derivative records and the derivatives made with them. The picture's thread reads and writes
// nothing else, so the window may change, add or free formulas and parameters while it draws.
//
// Copying a long formula costs the window's thread milliseconds, so a snapshot may serve one picture
// after the other while the records plotted stay the same: it tells whether they have, and takes the
// variables' values, ranges, steps, colours and sliders again, which costs next to nothing.

#include <cstdint>
#include <deque>
#include <vector>

#include "curveTerm.h"
#include "keptSamples.h"
#include "mathObjects.h"
#include "pictureJob.h"

class TPictureSnapshot {
  public:
    /// Copies from engine the entries' records and everything they read; on the thread that owns engine.
    TPictureSnapshot(const TKorvex& engine, const std::vector<TPlottedEntry>& entries);
    TPictureSnapshot(const TPictureSnapshot&) = delete;
    TPictureSnapshot& operator=(const TPictureSnapshot&) = delete;

    /// The copy's engine, which the picture's renderer evaluates in and writes the variables of.
    TKorvex& Engine() { return engine_; }
    /// The entries, in their order, with the copies' records.
    const std::vector<TPlottedEntry>& Entries() const { return entries_; }

    /// Whether a snapshot taken now from engine and entries would copy the same terms: the same
    /// records in the same colours, and the same variables. On the thread that owns engine.
    bool CopiesTermsOf(const TKorvex& engine, const std::vector<TPlottedEntry>& entries) const;
    /// Takes every variable's value, range, step, colours and slider from engine, the engine copied
    /// from, again; on the thread that owns engine, while no picture draws from the snapshot.
    void TakeVariables(const TKorvex& engine);
    /// The samples of the families the last picture from the snapshot drew, for the next one.
    TKeptSamples& KeptSamples() { return keptSamples_; }

  private:
    /// A copy in the snapshot's engine of a term of the other engine, its variables the copies'.
    TTerm* Copy(const TTerm* term);
    void UseCopiedVariables(TTerm* term) const;
    /// A copy of a formula record, with the copy of its derivative record.
    TTerm* CopyRecord(const TTerm* record);

    TKorvex engine_;                    ///< first, so that it goes last: everything else holds its terms
    std::vector<tvariable*> variables_; ///< the copies, by the index of the variable copied
    std::deque<TFormulaDerivatives> derivatives_;
    std::vector<TPlottedEntry> entries_;
    std::vector<uint64_t> terms_; ///< what the terms were copied from, as CopiesTermsOf compares it
    TKeptSamples keptSamples_;
};
