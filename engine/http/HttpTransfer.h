#pragma once
// One HTTPS GET through libcurl, on the calling thread: the work of the module libcakeshop_http.so,
// which Http loads with the first download so that libcurl and its TLS libraries are never mapped by a
// run that downloads nothing. Http's worker thread calls it; the rules of Http.h hold for it.

#include "engine/Http.h"

#include <atomic>
#include <string>

namespace Http
{
struct sTransferJob
{
    const std::string& m_sUrl;
    const Options& m_Options;
    // The only trusted certificates when not empty; the system's otherwise.
    const std::string& m_sCaFile;
    // Either flag set stops the transfer under way.
    const std::atomic<bool>* m_pAbort = nullptr;
    const std::atomic<bool>* m_pStopping = nullptr;
};

// Makes the transfer and fills result (every field of it).
using TransferFunction = void(const sTransferJob& job, Result& result);

constexpr const char* TRANSFER_MODULE = "cakeshop_http";
constexpr const char* TRANSFER_ENTRY = "cakeshop_HttpTransfer";
} // namespace Http
