// The message dialog.
#include "shell/PorukaDijalog.h"

#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Label.h"
#include "platform/LayoutBinder.h"

void PorukaDijalog::awake()
{
    platform::LayoutBinder b(element());
    b("text", text_);
    b("dugme", dugme_);
    if (b.failed()) return fail(b.message());
    dugme_->setAction([this] { DugmeClick(); });
}

void PorukaDijalog::Prikazi(const std::string& poruka)
{
    // Showing wakes the dialog the first time, which finds its label.
    element().setActive(true);
    if (text_) text_->setPlainText(poruka);
}

void PorukaDijalog::DugmeClick() { element().setActive(false); }

// Before awake has found the label there is no text to report, and the result is empty.
std::string PorukaDijalog::Tekst() const { return text_ ? text_->plainText() : std::string(); }
