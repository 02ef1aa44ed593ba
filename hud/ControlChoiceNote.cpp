/*
 * Fills the note with the choice and hides it again after a delay.
 */
#include "hud/ControlChoiceNote.h"

void ControlChoiceNote::Cancel() { eng::Hide(panel); }

void ControlChoiceNote::Chosen(std::string choice) {
    if (!note) return;
    std::string text = format;
    if (const auto at = text.find("{choice}"); at != std::string::npos) text.replace(at, 8, choice);
    note->text = text;
    note->object().SetShown(true);
    // Without this, an earlier choice's pending hide would cut the new note short.
    CancelCalls("HideNote");
    CallLater("HideNote", showSeconds);
}

void ControlChoiceNote::HideNote() {
    if (note) note->object().SetShown(false);
}
