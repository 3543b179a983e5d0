/*
 * Copies a file byte for byte to the printer port device, whose path PrinterPortDevice holds until
 * ResetPrinterPort restores the default. The result tells a missing file, a missing device, an
 * unwritable device and a failed transfer apart.
 */
#include "platform/PrinterPort.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Files.h"

std::string PrinterPortDevice = "/dev/lp0";

void ResetPrinterPort() { PrinterPortDevice = "/dev/lp0"; }

TPortResult CopyToPrinterPort(const std::string& File) {
    const int in = ::open(File.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return TPortResult::NoFile;
    const int out = ::open(PrinterPortDevice.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        // Only a missing node or path counts as no device; refused permission and other errors
        // mean not writable.
        return e == ENOENT || e == ENOTDIR ? TPortResult::NoDevice : TPortResult::NotWritable;
    }
    char buf[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0 || !WriteAll(out, buf, size_t(n))) {
            // ok survives only a clean end of file with no read or write error.
            ok = ok && n == 0;
            break;
        }
    }
    ::close(in);
    // A failing close of the device also fails the transfer.
    ok = ::close(out) == 0 && ok;
    return ok ? TPortResult::Sent : TPortResult::WriteFailed;
}
