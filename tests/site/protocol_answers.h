#pragma once
// Answers that put a client's HTTP to the test: interim answers, bare line ends, chunk
// extensions and trailers, stacked and cut-short codings, redirects of every spelling, and
// answers a strict client must refuse.
#include <optional>

#include <QByteArray>

#include "site/site_http.h"

// The answer for /proto/<kind>, or nothing for an unknown kind. page is what the decoded body of
// the well-formed kinds must be, local the authority the request came in on, to where
// redirect?to= points (decoded).
std::optional<SiteResponse> protocolAnswer(const QByteArray& kind, const QByteArray& page,
                                           const QByteArray& local, const QByteArray& to);
// A 302 to location with a short body naming it.
SiteResponse redirectTo(const QByteArray& location);
