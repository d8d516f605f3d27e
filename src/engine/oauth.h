// OAuth 1.0 client (RFC 5849) with HMAC-SHA1 signatures: the request-token
// step, the authorisation address, the access-token step and signed requests.
// HTTP goes through libcurl; tests can put in a transport of their own.
//
// Nothing here writes keys, secrets, tokens or signatures to the console,
// the log or the trace.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::oauth {

using Params = std::vector<std::pair<std::string, std::string>>;

// RFC 3986 percent-encoding: letters, digits and "-._~" stay, every other
// byte becomes %XX (upper-case hex).
std::string percentEncode(std::string_view text);
// %XX back to bytes; "+" reads as a blank when plusIsSpace (form encoding).
// A "%" without two hex digits after it stays as it is.
std::string percentDecode(std::string_view text, bool plusIsSpace = true);

// Splits "k1=v1&k2=v2" at "&" into pairs, each at its first "="; a piece
// without "=" is a key with an empty value, empty pieces are skipped. Keys
// and values are percent-decoded when decode is set.
Params splitPairs(std::string_view text, bool decode = true);
// The value of the first pair with the key.
std::optional<std::string> pairValue(const Params& pairs, std::string_view key);
// The text after the first "?" of an address (without any "#fragment"), or "".
std::string queryOf(std::string_view url);

// Signature pieces (RFC 5849 section 3.4).
// "scheme://host[:port]/path": scheme and host in lower case, the default
// port left out, no query or fragment.
std::string baseStringUri(std::string_view url);
// The parameters encoded, sorted by name then value, joined by "=" and "&".
std::string normalizedParameters(const Params& params);
// METHOD&uri&params, each part percent-encoded. `params` holds the protocol
// parameters and the form body; the address's query is added here.
std::string signatureBaseString(std::string_view method, std::string_view url, const Params& params);
// consumerSecret&tokenSecret, both encoded.
std::string signingKey(std::string_view consumerSecret, std::string_view tokenSecret);
// Base64 of HMAC-SHA1(key, text).
std::string hmacSha1Base64(std::string_view key, std::string_view text);
// "OAuth " + name="value" pairs (encoded), with an optional realm first.
std::string authorizationHeader(const Params& oauthParams, std::string_view realm = "");
// The oauth_* pairs of an Authorization header value, decoded.
Params parseAuthorizationHeader(std::string_view header);

struct Credentials {
  std::string consumerKey, consumerSecret;
  std::string token, tokenSecret;  // empty before the token steps
};

// The protocol parameters of one request, signed: consumer key, nonce,
// signature method, timestamp, token (when there is one), version, `extra`
// (oauth_callback, oauth_verifier) and oauth_signature last.
Params signedOAuthParams(std::string_view method, std::string_view url, const Params& requestParams,
                         const Credentials& creds, const Params& extra, const std::string& nonce,
                         std::int64_t timestamp);

struct HttpResponse {
  long status = 0;      // 0 when no reply came
  std::string body;
  std::string error;    // transport error text (never holds request data)
  bool ok() const { return status >= 200 && status < 300; }
};

// One HTTP exchange: method, address, header lines, body.
using Transport = std::function<HttpResponse(const std::string& method, const std::string& url,
                                             const std::vector<std::string>& headers,
                                             const std::string& body)>;
// libcurl, http and https only, with a timeout in seconds.
HttpResponse curlRequest(const std::string& method, const std::string& url,
                         const std::vector<std::string>& headers, const std::string& body,
                         long timeoutSeconds = 20);

struct TokenReply {
  HttpResponse http;
  Params pairs;          // the reply split into pairs (decoded)
  std::string token;     // oauth_token, or "" when missing
  std::string tokenSecret;  // oauth_token_secret, or ""
  bool ok() const { return http.ok() && !token.empty() && !tokenSecret.empty(); }
};

class Client {
 public:
  Client();
  void setTransport(Transport t) { transport_ = std::move(t); }  // empty: libcurl
  void setNonceSource(std::function<std::string()> f) { nonce_ = std::move(f); }
  void setClock(std::function<std::int64_t()> f) { clock_ = std::move(f); }
  void setTimeoutSeconds(long s) { timeout_ = s; }

  // POST to the request-token endpoint; an empty callback is sent as "oob".
  TokenReply requestToken(const std::string& consumerKey, const std::string& consumerSecret,
                          const std::string& callback, const std::string& endpoint);
  // The page where the user allows access: endpoint?oauth_token=TOKEN.
  static std::string authorizeAddress(const std::string& endpoint, const std::string& requestToken);
  // POST to the access-token endpoint with the request token and verifier.
  TokenReply accessToken(const std::string& token, const std::string& verifier, const std::string& tokenSecret,
                         const std::string& consumerKey, const std::string& consumerSecret,
                         const std::string& endpoint);
  // A signed request; for POST the parameters go in a form body, otherwise
  // into the query.
  HttpResponse signedRequest(const std::string& method, const std::string& url, const Params& params,
                             const Credentials& creds);

 private:
  HttpResponse send(const std::string& method, const std::string& url, const Params& params,
                    const Credentials& creds, const Params& extra);
  Transport transport_;  // empty: libcurl
  std::function<std::string()> nonce_;
  std::function<std::int64_t()> clock_;
  long timeout_ = 20;
};

}  // namespace eng::oauth
