#include "RootViewController.h"

#include "PlatformBridge.h"

bool RootViewController::sendMail(const std::string& subject, const std::string& body, const std::string& recipient) {
    // The composer's window closes by itself here: the mail is written out at once.
    return composeMail(subject, body, recipient);
}
