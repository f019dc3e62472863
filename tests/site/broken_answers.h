#pragma once
// Answers of servers that break HTTP in ways a client must survive: heads that never end, floods
// of cookies, compressed bodies that must not or cannot be inflated.
#include <optional>

#include <QByteArray>

#include "site/site_http.h"

// The answer for /bad/<kind>, or nothing for an unknown kind.
std::optional<SiteResponse> brokenAnswer(const QByteArray& kind);
