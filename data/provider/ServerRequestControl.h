#pragma once
// The caller-held state of a request, shared with it while it runs (main
// thread only, no locks).

#include "runtime/DateTime.h"

namespace lm {

class ServerRequestControl {
public:
    // Download progress of the running GET (0 to 1), written at every poll.
    float Progress = 0.0f;
    // Set by the caller; the running request gives up at its next poll.
    bool ShouldCancel = false;

    // When the copy the caller has was last modified. Setting it makes every
    // later request with this control ask HEAD first and skip the GET unless
    // the server's "Last-Modified" is later.
    const DateTime& LastModifiedSaved() const { return _lastModifiedSaved; }
    void SetLastModifiedSaved(const DateTime& value) {
        _lastModifiedSaved = value;
        _isNeedCheckHeaders = true;
    }
    bool IsNeedCheckHeaders() const { return _isNeedCheckHeaders; }

private:
    DateTime _lastModifiedSaved = DateTime::MinValue();
    bool _isNeedCheckHeaders = false;
};

}  // namespace lm
