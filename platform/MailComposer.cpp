/*
 * Writes a Mail as a plain-text MIME message file in an Outbox folder under the library directory,
 * creating the folder first. Header values have carriage returns and line feeds turned into
 * spaces, a subject holding any byte of 0x80 or more becomes a base64 UTF-8 encoded word, and the
 * Date header is written in UTC. The body's line ends become CRLF, and the file's path is logged
 * and returned, or an empty string when the folder or file fails.
 */
#include "MailComposer.h"

#include "Base64.h"
#include "DataFolders.h"
#include "Log.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <unistd.h>

namespace platform {
namespace {

// Header values lose line breaks so no text can add a header of its own.
std::string headerValue(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) out += (c == '\r' || c == '\n') ? ' ' : c;
    return out;
}

// A byte of 0x80 or more is part of a multi-byte UTF-8 character, so any such byte calls for
// encoding.
bool isAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

std::string encodedSubject(const std::string& subject) {
    std::string s = headerValue(subject);
    return isAscii(s) ? s : "=?UTF-8?B?" + base64Encode(s) + "?=";
}

std::string rfc2822Date(std::time_t t) {
    char buf[64];
    struct tm tmv;
    ::gmtime_r(&t, &tmv);
    // The fixed "+0000" holds because gmtime_r gives UTC.
    std::strftime(buf, sizeof(buf), "%a, %d %b %Y %H:%M:%S +0000", &tmv);
    return buf;
}

}  // namespace

std::string MailComposer::send(const Mail& mail) {
    const std::string outbox = libraryDir_ + "/Outbox";
    if (!makeDirectories(outbox)) {
        logLine("platform: cannot create mail outbox " + outbox);
        return std::string();
    }
    std::time_t now = std::time(nullptr);
    // Seconds, process id and this composer's own counter name the file, so two mails sent by one
    // composer in the same second become mail-T-P-1.eml and mail-T-P-2.eml.
    const std::string path = outbox + "/mail-" + std::to_string(static_cast<long long>(now)) + "-" +
                             std::to_string(::getpid()) + "-" + std::to_string(++counter_) + ".eml";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "To: " << headerValue(mail.to) << "\r\n"
        << "Subject: " << encodedSubject(mail.subject) << "\r\n"
        << "Date: " << rfc2822Date(now) << "\r\n"
        << "MIME-Version: 1.0\r\n"
        << "Content-Type: text/plain; charset=UTF-8\r\n"
        << "Content-Transfer-Encoding: 8bit\r\n"
        << "\r\n";
    // Both "a\nb" and "a\r\nb" are written as "a\r\nb"; a carriage return is never written on its
    // own.
    for (char c : mail.body) {
        if (c == '\n') out << "\r\n";
        else if (c != '\r') out << c;
    }
    out << "\r\n";
    out.close();
    // Closing flushes, so a file that failed to open or write shows up in the stream state checked
    // here.
    if (!out) {
        logLine("platform: cannot write mail " + path);
        return std::string();
    }
    logLine("platform: mail to " + headerValue(mail.to) + " written to " + path);
    return path;
}

}  // namespace platform
