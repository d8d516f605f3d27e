/*
 * Signs HTTP requests with OAuth 1.0 HMAC-SHA1 signatures, sends them and reads tokens from
 * form-encoded replies. Token calls and ordinary signed calls all pass through Client::send(),
 * which takes a nonce and a time, has signedOAuthParams() build and sign the protocol parameters,
 * puts them in an Authorization header and hands the request to transport_ or, without one, to
 * libcurl. A login runs requestToken(), then authorizeAddress() for the user, then accessToken().
 * The token calls store nothing in the client: the caller carries tokens and secrets from one step
 * to the next.
 */
#include "engine/oauth.h"

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <mutex>

namespace eng::oauth {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

// Sixteen bytes become 32 lower-case hex digits, high half first: 0xA7 gives "a7". Hex digits pass
// through percentEncode() unchanged.
std::string randomNonce() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) {
    // Still unique enough for a nonce; the signature carries the secret.
    for (auto& b : bytes) b = static_cast<unsigned char>(std::rand());
  }
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

// Names and values are encoded before joining, so an "&" or "=" inside a value cannot be taken for
// a separator. The order of the parameters is kept; only the signature sorts them.
std::string formBody(const Params& params) {
  std::string out;
  for (auto& [k, v] : params) {
    if (!out.empty()) out += '&';
    out += percentEncode(k) + "=" + percentEncode(v);
  }
  return out;
}

// libcurl may call this many times for one reply, so the data is appended. Returning anything but
// the number of bytes given would make libcurl abort the transfer.
size_t collect(char* data, size_t size, size_t n, void* user) {
  static_cast<std::string*>(user)->append(data, size * n);
  return size * n;
}

// Threads that start their first requests together wait here until the one initialisation is done.
void curlGlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Pairs are read only from a reply whose ok() holds, so a failed one gives empty tokens. The whole
// response stays in r.http, where the caller can find the status or error.
TokenReply tokenReply(HttpResponse http) {
  TokenReply r;
  r.http = std::move(http);
  if (r.http.ok()) r.pairs = splitPairs(r.http.body);
  r.token = pairValue(r.pairs, "oauth_token").value_or("");
  r.tokenSecret = pairValue(r.pairs, "oauth_token_secret").value_or("");
  return r;
}

}  // namespace

// A space becomes "%20", not "+", and the hex digits are upper case; the signature depends on
// both, since the server must arrive at the same bytes. Works byte by byte, so a UTF-8 "é" becomes
// "%C3%A9".
std::string percentEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string percentDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A "%" without two hex digits after it is kept as it stands: "100%" stays "100%". With them,
    // "%41" gives 4 * 16 + 1 = 65, which is "A".
    if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// Splits before decoding, so an encoded "%26" stays inside its value. Empty pieces are skipped, a
// piece without "=" gets an empty value and only the first "=" divides: "a&&b=1=2" gives ("a", "")
// and ("b", "1=2").
Params splitPairs(std::string_view text, bool decode) {
  Params out;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t amp = text.find('&', pos);
    std::string_view piece = text.substr(pos, amp == std::string_view::npos ? std::string_view::npos : amp - pos);
    if (!piece.empty()) {
      size_t eq = piece.find('=');
      std::string_view k = piece.substr(0, eq);
      std::string_view v = eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1);
      if (decode) {
        out.emplace_back(percentDecode(k), percentDecode(v));
      } else {
        out.emplace_back(std::string(k), std::string(v));
      }
    }
    if (amp == std::string_view::npos) break;
    pos = amp + 1;
  }
  return out;
}

// The first of several equal keys wins. A key that is there with an empty value gives an empty
// string, unlike one that is absent.
std::optional<std::string> pairValue(const Params& pairs, std::string_view key) {
  for (auto& [k, v] : pairs)
    if (k == key) return v;
  return std::nullopt;
}

std::string queryOf(std::string_view url) {
  size_t q = url.find('?');
  if (q == std::string_view::npos) return "";
  std::string_view rest = url.substr(q + 1);
  size_t hash = rest.find('#');
  return std::string(rest.substr(0, hash));
}

std::string baseStringUri(std::string_view url) {
  std::string_view u = url.substr(0, url.find_first_of("?#"));
  std::string scheme, rest;
  size_t sep = u.find("://");
  if (sep == std::string_view::npos) {
    rest = std::string(u);
  } else {
    scheme = lower(std::string(u.substr(0, sep)));
    rest = std::string(u.substr(sep + 3));
  }
  size_t slash = rest.find('/');
  std::string authority = rest.substr(0, slash);
  std::string path = slash == std::string::npos ? "/" : rest.substr(slash);
  size_t at = authority.rfind('@');
  if (at != std::string::npos) authority = authority.substr(at + 1);
  std::string host = authority, port;
  size_t colon = authority.rfind(':');
  // A colon with a "]" after it belongs to an IPv6 address: "[::1]" has no port, while
  // "[::1]:8080" is split at its last colon.
  if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  host = lower(host);
  if ((scheme == "http" && port == "80") || (scheme == "https" && port == "443")) port.clear();
  std::string out = scheme.empty() ? "" : scheme + "://";
  out += host;
  if (!port.empty()) out += ":" + port;
  return out + path;
}

std::string normalizedParameters(const Params& params) {
  std::vector<std::pair<std::string, std::string>> enc;
  enc.reserve(params.size());
  for (auto& [k, v] : params) enc.emplace_back(percentEncode(k), percentEncode(v));
  // Sorted by encoded name, then encoded value, so the order must be settled after encoding: "é"
  // as "%C3%A9" comes before "a", though its raw bytes would come after.
  std::sort(enc.begin(), enc.end());
  std::string out;
  for (auto& [k, v] : enc) {
    if (!out.empty()) out += '&';
    out += k + "=" + v;
  }
  return out;
}

std::string signatureBaseString(std::string_view method, std::string_view url, const Params& params) {
  Params all = params;
  for (auto& p : splitPairs(queryOf(url))) all.push_back(p);
  std::string m(method);
  for (auto& c : m) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The parameters are encoded a second time here, so only the two joining "&" stay bare:
  // "a=1&b=2" becomes "a%3D1%26b%3D2", and a space in a value ends as "%2520".
  return percentEncode(m) + "&" + percentEncode(baseStringUri(url)) + "&" +
         percentEncode(normalizedParameters(all));
}

// The "&" stays even when there is no token secret yet, as in requestToken(): "abc" and "" give
// "abc&".
std::string signingKey(std::string_view consumerSecret, std::string_view tokenSecret) {
  return percentEncode(consumerSecret) + "&" + percentEncode(tokenSecret);
}

std::string hmacSha1Base64(std::string_view key, std::string_view text) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int macLen = 0;
  if (!HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()),
            reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &macLen))
    return "";
  // Room for the base64 text and the zero byte EVP_EncodeBlock() adds: 20 bytes of SHA-1 give 4 *
  // 7 + 1 = 29. The call returns 28, and the resize cuts the zero byte off.
  std::string out(4 * ((macLen + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), mac, static_cast<int>(macLen));
  out.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return out;
}

std::string authorizationHeader(const Params& oauthParams, std::string_view realm) {
  std::string out = "OAuth ";
  bool first = true;
  if (!realm.empty()) {
    out += "realm=\"" + percentEncode(realm) + "\"";
    first = false;
  }
  for (auto& [k, v] : oauthParams) {
    if (!first) out += ", ";
    first = false;
    out += percentEncode(k) + "=\"" + percentEncode(v) + "\"";
  }
  return out;
}

// Reverses authorizationHeader(), with or without the leading "OAuth ". Commas are split on before
// decoding, since an encoded value holds its own as "%2C". The realm is left out because it is not
// a signed parameter.
Params parseAuthorizationHeader(std::string_view header) {
  Params out;
  std::string h = trim(header);
  if (h.size() >= 6 && lower(h.substr(0, 6)) == "oauth ") h = h.substr(6);
  size_t pos = 0;
  while (pos < h.size()) {
    size_t comma = h.find(',', pos);
    std::string piece = trim(std::string_view(h).substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
    size_t eq = piece.find('=');
    if (eq != std::string::npos) {
      std::string k = trim(std::string_view(piece).substr(0, eq));
      std::string v = trim(std::string_view(piece).substr(eq + 1));
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      if (k != "realm") out.emplace_back(percentDecode(k, false), percentDecode(v, false));
    }
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  return out;
}

// Returns the header's parameters only: requestParams are signed too, but travel in the body or
// query. Nonce and time come from the caller, so equal arguments give an equal signature.
Params signedOAuthParams(std::string_view method, std::string_view url, const Params& requestParams,
                         const Credentials& creds, const Params& extra, const std::string& nonce,
                         std::int64_t timestamp) {
  Params oauth{{"oauth_consumer_key", creds.consumerKey},
               {"oauth_nonce", nonce},
               {"oauth_signature_method", "HMAC-SHA1"},
               {"oauth_timestamp", std::to_string(timestamp)}};
  if (!creds.token.empty()) oauth.emplace_back("oauth_token", creds.token);
  oauth.emplace_back("oauth_version", "1.0");
  for (auto& p : extra) oauth.push_back(p);
  Params all = oauth;
  all.insert(all.end(), requestParams.begin(), requestParams.end());
  std::string base = signatureBaseString(method, url, all);
  // Added last, after the base string is made, because the signature cannot cover itself.
  oauth.emplace_back("oauth_signature", hmacSha1Base64(signingKey(creds.consumerSecret, creds.tokenSecret), base));
  return oauth;
}

HttpResponse curlRequest(const std::string& method, const std::string& url, const std::vector<std::string>& headers,
                         const std::string& body, long timeoutSeconds) {
  HttpResponse r;
  curlGlobalInit();
  CURL* c = curl_easy_init();
  if (!c) {
    r.error = "cannot start an HTTP request";
    return r;
  }
  curl_slist* list = nullptr;
  for (auto& h : headers) list = curl_slist_append(list, h.c_str());
  // A header name with nothing after the colon makes libcurl leave that header out, so a larger
  // POST does not wait for a "100 Continue".
  list = curl_slist_append(list, "Expect:");
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps libcurl's timeouts from using signals, which would be unsafe in a program with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, timeoutSeconds);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, timeoutSeconds);
  curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
  if (method == "POST") {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying, so body must live until the transfer ends. The
    // explicit size lets it contain zero bytes.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  } else if (method != "GET") {
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  CURLcode rc = curl_easy_perform(c);
  // An HTTP error such as 404 still counts as CURLE_OK: it shows in the status and keeps its body.
  // Only a failed transfer sets the error, and what had arrived by then is dropped.
  if (rc == CURLE_OK) {
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
  } else {
    r.error = curl_easy_strerror(rc);
    r.body.clear();
  }
  curl_slist_free_all(list);
  curl_easy_cleanup(c);
  return r;
}

Client::Client()
    : nonce_(randomNonce), clock_([] { return static_cast<std::int64_t>(std::time(nullptr)); }) {}

HttpResponse Client::send(const std::string& method, const std::string& url, const Params& params,
                          const Credentials& creds, const Params& extra) {
  // Signs the address as given, not the target built below: signatureBaseString() reads the query
  // itself, so params already added there would be counted twice.
  Params oauth = signedOAuthParams(method, url, params, creds, extra, nonce_(), clock_());
  std::vector<std::string> headers{"Authorization: " + authorizationHeader(oauth)};
  std::string target = url, body;
  if (method == "POST") {
    headers.push_back("Content-Type: application/x-www-form-urlencoded");
    body = formBody(params);
  } else if (!params.empty()) {
    target += (url.find('?') == std::string::npos ? "?" : "&") + formBody(params);
  }
  if (transport_) return transport_(method, target, headers, body);
  return curlRequest(method, target, headers, body, timeout_);
}

TokenReply Client::requestToken(const std::string& consumerKey, const std::string& consumerSecret,
                                const std::string& callback, const std::string& endpoint) {
  Credentials creds{consumerKey, consumerSecret, "", ""};
  // Without a callback address "oob" (out of band) is sent, so the user gets the verifier some
  // other way than by a redirect. It goes in the signed header; the body is empty.
  return tokenReply(send("POST", endpoint, {}, creds, {{"oauth_callback", callback.empty() ? "oob" : callback}}));
}

std::string Client::authorizeAddress(const std::string& endpoint, const std::string& requestToken) {
  return endpoint + (endpoint.find('?') == std::string::npos ? "?" : "&") + "oauth_token=" +
         percentEncode(requestToken);
}

TokenReply Client::accessToken(const std::string& token, const std::string& verifier, const std::string& tokenSecret,
                               const std::string& consumerKey, const std::string& consumerSecret,
                               const std::string& endpoint) {
  // The request token's secret becomes part of the signing key and is not itself sent; the token
  // and verifier go in the header.
  Credentials creds{consumerKey, consumerSecret, token, tokenSecret};
  return tokenReply(send("POST", endpoint, {}, creds, {{"oauth_verifier", verifier}}));
}

HttpResponse Client::signedRequest(const std::string& method, const std::string& url, const Params& params,
                                   const Credentials& creds) {
  return send(method, url, params, creds, {});
}

}  // namespace eng::oauth
