#pragma once
// The two error classes of the template library. Every failure of lexing, parsing,
// evaluating or rendering a template leaves through one of them (or through a
// standard exception named where it arises), so a caller catching std::exception
// sees every template error.
#include <exception>
#include <string>

namespace tamsel {

// A fault in the template text or in what it asks of its context.
class SyntaxError : public std::exception {
  public:
    explicit SyntaxError(std::string message) : mMessage(std::move(message)) {}
    const char* what() const noexcept override { return mMessage.c_str(); }

  private:
    std::string mMessage;
};

// A failure against the processor's state or the host's data; the message is a fixed text.
class RuntimeError : public std::exception {
  public:
    explicit RuntimeError(const char* message) : mMessage(message) {}
    const char* what() const noexcept override { return mMessage; }

  private:
    const char* mMessage;
};

} // namespace tamsel
