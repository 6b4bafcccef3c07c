// The message dialog.
#include "shell/PorukaDijalog.h"

#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Label.h"

#include <stdexcept>

// Shows one message at a time and hides itself on a click. The label and button are found on
// waking, so Prikazi activates the panel before it sets the text.
void PorukaDijalog::awake()
{
    platform::Element* t = element().find("text");
    platform::Element* d = element().find("dugme");
    text_ = t ? t->get<platform::Label>() : nullptr;
    dugme_ = d ? d->get<platform::Button>() : nullptr;
    if (!text_ || !dugme_) throw std::runtime_error("message dialog \"" + element().name() + "\" needs the label \"text\" and the button \"dugme\"");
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
