// rt::dbc::Catalogue: what a database container describes, as plain values: its tables
// (with their files, fields, indexes and primary key), persistent relations, views (SQL
// text, local or remote through a named connection, key and updatable fields with their
// server names, SendUpdates, WhereType) and named connections. Every object is also kept
// as read (id, parent, type, name, properties) for readers of the raw schema.
//
// A connection string holds a password: nothing here puts one into an error or log text;
// describe() and mask_password() give the forms that may be shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dbc/property_list.h"

namespace rt::dbc {

struct Object {
  int32_t id = 0;
  int32_t parent = 0;
  std::string type;  // "Database", "Table", "View", "Connection", "Field", "Index", "Relation"
  std::string name;
  PropertyList properties;
};

struct IndexEntry {
  std::string name;
  bool candidate = false;  // unique key (the primary key is one)
};

struct TableEntry {
  std::string name;
  std::string path;         // as stored: relative to the container's folder, or absolute
  std::string primary_key;  // tag name, or empty
  std::vector<std::string> fields;
  std::vector<IndexEntry> indexes;
};

struct RelationEntry {
  std::string child_table;
  std::string child_tag;
  std::string parent_table;
  std::string parent_tag;
};

struct ViewField {
  std::string name;
  bool key = false;
  bool updatable = false;
  std::string update_name;  // "table.column" on the server, or empty
  // The field's type in the cursor the view makes: a letter with its width and decimals
  // where it has them ("N(14,4)", "C(10)", "L", "D", "M"); empty when not declared.
  std::string data_type = {};
};

enum class WhereType : int32_t { Key = 1, KeyAndUpdatable = 2, KeyAndModified = 3, Timestamp = 4 };

struct ViewEntry {
  std::string name;
  std::string sql;
  bool remote = false;
  std::string connection;  // the named connection of a remote view
  std::string tables;      // the updatable tables, comma-separated
  bool send_updates = false;
  bool share_connection = false;
  WhereType where_type = WhereType::KeyAndModified;
  std::vector<ViewField> fields;
};

struct ConnectionEntry {
  std::string name;
  std::string connect_string;  // secret: contains the password
  std::string data_source;
  std::string user_id;
  std::string password;  // secret
  std::string database;

  // Name and connect string with the password masked, for messages and logs.
  std::string describe() const;
};

// `text` with the value of every PWD= or PASSWORD= item replaced by kSecretMask; a braced value
// ({...}, "}}" standing for a '}' inside it) is masked whole.
std::string mask_password(std::string_view text);

struct Catalogue {
  std::vector<TableEntry> tables;
  std::vector<RelationEntry> relations;
  std::vector<ViewEntry> views;
  std::vector<ConnectionEntry> connections;
  std::vector<Object> objects;  // as read; empty for a catalogue built in memory

  // Lookups by name, any case.
  const TableEntry* table(std::string_view name) const;
  const ViewEntry* view(std::string_view name) const;
  const ConnectionEntry* connection(std::string_view name) const;
};

}  // namespace rt::dbc
