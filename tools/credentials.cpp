/*
 * Keeps one user and password per server in the desktop's secret service, and reads the lines a
 * user types at a prompt. Storing first clears what the server had, then files the password under
 * the attributes server and user. Looking up searches by server alone and takes the user name from
 * the attributes of the item found. A hidden line is read while a scoped object holds the
 * terminal's echo off; its destructor puts the saved settings back.
 */
#include "tools/credentials.h"

#include <libsecret/secret.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace {

const SecretSchema* Schema() {
  // Searches match on the schema's name and attributes, so renaming any of these leaves passwords
  // stored earlier unfound.
  static const SecretSchema schema = {"org.pelda.dates.CalDav",
                                      SECRET_SCHEMA_NONE,
                                      {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

// Echo off for as long as it lives, when standard input is a terminal.
class HiddenInput {
 public:
  HiddenInput() {
    // This fails when input is a pipe or a file; m_active then stays false and the destructor
    // changes nothing.
    if (tcgetattr(STDIN_FILENO, &m_saved) != 0) return;
    termios quiet = m_saved;
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    // TCSAFLUSH also drops input not yet read, so keys hit before the echo went off stay out of
    // the line.
    m_active = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
  }
  ~HiddenInput() {
    if (!m_active) return;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
    // The Enter that ended the line was not echoed, so the cursor still stands after the prompt.
    std::fputc('\n', stderr);
  }
  HiddenInput(const HiddenInput&) = delete;
  HiddenInput& operator=(const HiddenInput&) = delete;

 private:
  termios m_saved{};
  bool m_active = false;
};

}  // namespace

bool LookUpPassword(const std::string& server, std::string& user, std::string& password) {
  GHashTable* attributes = secret_attributes_build(Schema(), "server", server.c_str(), nullptr);
  GError* error = nullptr;
  GList* items = secret_password_searchv_sync(Schema(), attributes,
                                              static_cast<SecretSearchFlags>(SECRET_SEARCH_UNLOCK |
                                                                             SECRET_SEARCH_LOAD_SECRETS),
                                              nullptr, &error);
  g_hash_table_unref(attributes);
  bool found = false;
  if (error == nullptr && items != nullptr) {
    auto* item = static_cast<SecretRetrievable*>(items->data);
    GHashTable* itemAttributes = secret_retrievable_get_attributes(item);
    const auto* name = static_cast<const char*>(g_hash_table_lookup(itemAttributes, "user"));
    SecretValue* value = secret_retrievable_retrieve_secret_sync(item, nullptr, nullptr);
    // Both outputs are set together or not at all: on false the caller's strings are unchanged.
    if (name != nullptr && value != nullptr) {
      user = name;
      password = secret_value_get_text(value);
      found = true;
    }
    if (value != nullptr) secret_value_unref(value);
    g_hash_table_unref(itemAttributes);
  }
  g_list_free_full(items, g_object_unref);
  if (error != nullptr) g_error_free(error);
  return found;
}

bool StorePassword(const std::string& server, const std::string& user, const std::string& password,
                   std::string& reason) {
  GError* error = nullptr;
  // One password per server: an earlier one for another user goes first.
  GHashTable* old = secret_attributes_build(Schema(), "server", server.c_str(), nullptr);
  // The attributes name no user, so this matches the server's items whoever they belong to; the
  // store below replaces only an item with the same server and user.
  secret_password_clearv_sync(Schema(), old, nullptr, nullptr);
  g_hash_table_unref(old);
  const std::string label = "pelda-dates: CalDAV at " + server;
  const gboolean stored = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                     password.c_str(), nullptr, &error, "server", server.c_str(),
                                                     "user", user.c_str(), nullptr);
  if (!stored) {
    reason = std::string("the secret service could not store the password: ") +
             (error != nullptr ? error->message : "no reason given");
  }
  if (error != nullptr) g_error_free(error);
  return stored;
}

bool AskLine(const std::string& prompt, bool hidden, std::string& line) {
  std::fputs(prompt.c_str(), stderr);
  std::fflush(stderr);
  if (!hidden) return static_cast<bool>(std::getline(std::cin, line));
  HiddenInput quiet;
  return static_cast<bool>(std::getline(std::cin, line));
}
