#pragma once
// The co-op wire format: each message is JSON text ended by one NUL byte. The framer
// keeps the bytes of a message that has not ended yet and hands out whole messages in
// arrival order; it looks at each byte once. A message that grows past the cap is
// refused, whether or not its NUL came: the stream cannot be trusted after it.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The longest message a peer sends, its NUL not counted.
inline constexpr size_t kMaxMessageBytes = 4u * 1024u * 1024u;
// What the room server may add to a message it passes on: the sender's "clientId".
inline constexpr size_t kMaxRelayAddedBytes = 64;
// The longest message the framer accepts: the longest sent with what the relay adds.
inline constexpr size_t kMaxReceivedMessageBytes = kMaxMessageBytes + kMaxRelayAddedBytes;
// The deepest nesting of arrays and objects a message may hold.
inline constexpr int kMaxMessageDepth = 64;
// The most of a message's text the log shows.
inline constexpr size_t kMaxLoggedMessageBytes = 768;

class MessageFramer {
  public:
    // Adds received bytes. False once a message exceeds the cap; the framer then holds
    // nothing and refuses until Clear.
    bool Append(const uint8_t* bytes, size_t count);
    // Takes the oldest whole message (its text without the NUL). False when none.
    bool Next(std::string& message);
    // Forgets everything, a partial message included.
    void Clear();
    // Bytes held: whole messages not yet taken and the partial one.
    size_t Held() const { return mBuffer.size() - mStart; }

  private:
    std::string mBuffer;
    size_t mStart = 0;    // where the oldest message not taken begins
    size_t mScanned = 0;  // bytes before this were looked at for a NUL
    size_t mOpenFrom = 0; // where the message without its NUL yet begins
    bool mRefused = false;
};

// Parses one message as JSON (no comments) with at most kMaxMessageDepth levels.
// Throws the JSON library's exception when the text is not such a document. Every JSON
// text a peer sends, a text carried inside a message too, is parsed by it.
nlohmann::json Message_Parse(const std::string& text);
// The text as the log shows it: escaped as every outside name in the log is, at most
// kMaxLoggedMessageBytes of it, followed by "... (N bytes)" when it was longer.
std::string Message_LogExcerpt(std::string_view text);
