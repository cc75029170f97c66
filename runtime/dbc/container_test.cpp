/*
 * Checks the container code in three ways: by reading a container from the shared test data, by
 * writing one from sample() and reading it back, and by damaging copies of the shared one. The
 * written containers are also looked at from below, through the table, the index and the raw
 * bytes, as read() alone would not show deleted rows or leftover memo text. The damage tests
 * change single bytes at computed offsets, or shorten or remove a file, and then use
 * expect_refused() to check the error and that no file changed.
 */
#include "runtime/dbc/container.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "runtime/cdx/compound_file.h"
#include "runtime/dbf/table.h"
#include "testing/shared_testdata.h"
#include "testing/temp_dir.h"

namespace rt::dbc {
namespace {

// Used for reading alone; tests that change it work on the copies made by DamagedContainer.
std::string peer_container() {
  return (tst::shared_testdata() / "peer-dbf/sampledb/SAMPLE-DB-TEST.DBC").string();
}

TEST(Container, PeerContainerOpensAndListsItsTables) {
  TST_NEED_SHARED("peer-dbf/sampledb");
  auto cat = read(peer_container());
  ASSERT_TRUE(cat.is_ok()) << cat.error().message;
  std::vector<std::string> names, paths;
  for (const TableEntry& t : cat->tables) {
    names.push_back(t.name);
    paths.push_back(t.path);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"types", "setup", "contacts", "calls"}));
  EXPECT_EQ(paths,
            (std::vector<std::string>{"types.dbf", "setup.dbf", "contacts.dbf", "calls.dbf"}));

  // Asked for in upper case while the stored name is "contacts", so the look-up has to ignore
  // case.
  const TableEntry* contacts = cat->table("CONTACTS");
  ASSERT_NE(contacts, nullptr);
  EXPECT_EQ(contacts->primary_key, "");  // a candidate key only
  EXPECT_EQ(cat->table("types")->primary_key, "type_id");
  EXPECT_EQ(cat->table("setup")->primary_key, "key_name");
  // Both the count and the two ends are checked, so a lost, doubled or reordered field row shows
  // up.
  ASSERT_EQ(contacts->fields.size(), 29u);
  EXPECT_EQ(contacts->fields.front(), "contact_id");
  EXPECT_EQ(contacts->fields.back(), "contacts_interests");
  // Its dropped (deleted) index row is not read; the live ones are.
  ASSERT_EQ(contacts->indexes.size(), 2u);
  EXPECT_EQ(contacts->indexes[0].name, "contact_id");
  EXPECT_TRUE(contacts->indexes[0].candidate);
  EXPECT_EQ(contacts->indexes[1].name, "type_id");
  EXPECT_FALSE(contacts->indexes[1].candidate);

  ASSERT_EQ(cat->relations.size(), 2u);
  // The child table isn't a property of the relation: build() takes it from the table the row
  // hangs under.
  EXPECT_EQ(cat->relations[0].child_table, "contacts");
  EXPECT_EQ(cat->relations[0].child_tag, "type_id");
  EXPECT_EQ(cat->relations[0].parent_table, "types");
  EXPECT_EQ(cat->relations[0].parent_tag, "type_id");
  EXPECT_TRUE(cat->views.empty());
  EXPECT_TRUE(cat->connections.empty());
  // The database row comes first, and its version is the same number that rows_of() writes.
  EXPECT_EQ(cat->objects.front().properties.number(prop::kVersion), 10);
}

// Tests that make their own container in a temporary folder and so need no shared files.
class ContainerWrite : public tst::TempDirTest {};

// With this catalogue create() writes 14 objects: the database rows 1 to 5, the connection 6, the
// table 7 with its children 8 to 10, the remote view 11 with its fields 12 and 13, and the local
// view 14. Some tests rely on this content, so changes here reach them too.
Catalogue sample() {
  Catalogue c;
  c.connections.push_back({"cn1", "DRIVER={MariaDB ODBC 3.1 Driver};SERVER=db;UID=u;PWD=s3cret;",
                           "", "u", "s3cret", "firma"});
  c.tables.push_back({"fisdoc", "fisdoc.dbf", "nrdoc", {"nrdoc", "data"}, {{"nrdoc", true}}});
  ViewEntry v;
  v.name = "v_fisdoc";
  v.sql = "SELECT nrdoc, data FROM fisdoc WHERE ?dcualldata or nrdoc = ?m.ccod";
  // These values differ from what build() assumes for a missing property, so a property that was
  // lost on the way would be noticed.
  v.remote = true;
  v.connection = "cn1";
  v.tables = "fisdoc";
  v.send_updates = true;
  v.where_type = WhereType::KeyAndUpdatable;
  v.fields = {{"nrdoc", true, true, "fisdoc.nrdoc"}, {"data", false, true, "fisdoc.data", "D"}};
  c.views.push_back(v);
  // Left at its defaults apart from name and query, as the counterpart to the view above.
  ViewEntry local;
  local.name = "v_local";
  local.sql = "SELECT * FROM fisdoc";
  c.views.push_back(local);
  return c;
}

// Takes each kind of entry through create() and read() and compares the fields, so a property
// written under one id and read under another fails here.
TEST_F(ContainerWrite, CreatedContainerReadsBack) {
  const std::string path = file("vz.dbc");
  ASSERT_TRUE(create(path, sample()).is_ok());
  // The properties live in the memo file, so it has to appear beside the table.
  EXPECT_TRUE(std::filesystem::exists(file("vz.dct")));

  auto cat = read(path);
  ASSERT_TRUE(cat.is_ok()) << cat.error().message;
  ASSERT_EQ(cat->connections.size(), 1u);
  const ConnectionEntry& cn = cat->connections[0];
  EXPECT_EQ(cn.name, "cn1");
  EXPECT_EQ(cn.connect_string, "DRIVER={MariaDB ODBC 3.1 Driver};SERVER=db;UID=u;PWD=s3cret;");
  EXPECT_EQ(cn.user_id, "u");
  EXPECT_EQ(cn.password, "s3cret");
  EXPECT_EQ(cn.database, "firma");

  ASSERT_EQ(cat->tables.size(), 1u);
  EXPECT_EQ(cat->tables[0].path, "fisdoc.dbf");
  EXPECT_EQ(cat->tables[0].primary_key, "nrdoc");
  EXPECT_EQ(cat->tables[0].fields, (std::vector<std::string>{"nrdoc", "data"}));
  ASSERT_EQ(cat->tables[0].indexes.size(), 1u);
  EXPECT_TRUE(cat->tables[0].indexes[0].candidate);

  ASSERT_EQ(cat->views.size(), 2u);
  // Another look-up in a different case from the stored name.
  const ViewEntry* v = cat->view("V_FISDOC");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->sql, sample().views[0].sql);
  EXPECT_TRUE(v->remote);
  EXPECT_EQ(v->connection, "cn1");
  EXPECT_EQ(v->tables, "fisdoc");
  EXPECT_TRUE(v->send_updates);
  // Not the value a missing property would give, so this shows that the number itself was stored
  // and read.
  EXPECT_EQ(v->where_type, WhereType::KeyAndUpdatable);
  ASSERT_EQ(v->fields.size(), 2u);
  EXPECT_TRUE(v->fields[0].key);
  EXPECT_TRUE(v->fields[0].updatable);
  EXPECT_EQ(v->fields[0].update_name, "fisdoc.nrdoc");
  EXPECT_FALSE(v->fields[1].key);
  EXPECT_EQ(v->fields[0].data_type, "");
  EXPECT_EQ(v->fields[1].data_type, "D");
  const ViewEntry* local = cat->view("v_local");
  ASSERT_NE(local, nullptr);
  EXPECT_FALSE(local->remote);
  EXPECT_FALSE(local->send_updates);
  // The local view didn't set this, so it shows that the default survives the round trip.
  EXPECT_EQ(local->where_type, WhereType::KeyAndModified);
}

TEST_F(ContainerWrite, CreatedContainerHasThePlatformShape) {
  const std::string path = file("vz.dbc");
  ASSERT_TRUE(create(path, sample()).is_ok());
  std::ifstream f(path, std::ios::binary);
  // The first 32 bytes of the file are enough for the flags byte at offset 28, which is written in
  // a separate step after the table is closed.
  std::string head(32, '\0');
  f.read(head.data(), 32);
  EXPECT_EQ(static_cast<unsigned char>(head[0]), 0x30);
  EXPECT_EQ(head[28], 0x07);  // structural index, memo, container

  // The index holds both tags, each with one key per object.
  auto dcx = cdx::CompoundFile::open(file("vz.dcx"), false);
  ASSERT_TRUE(dcx.is_ok()) << dcx.error().message;
  // The tags are expected in the order in which build_index() makes them, and the indexes 0 and 1
  // below depend on it.
  ASSERT_EQ((*dcx)->tags().size(), 2u);
  EXPECT_EQ((*dcx)->tags()[0].name, "OBJECTNAME");
  EXPECT_EQ((*dcx)->tags()[0].header.key_expression, "STR(parentid)+objecttype+LOWER(objectname)");
  // Ten characters from STR(), ten for the type and 128 for the name.
  EXPECT_EQ((*dcx)->tags()[0].header.key_length, 148);
  EXPECT_EQ((*dcx)->tags()[1].name, "OBJECTTYPE");
  // The same key without the name: ten and ten.
  EXPECT_EQ((*dcx)->tags()[1].header.key_length, 20);
  (*dcx)->set_pad("OBJECTNAME", ' ');
  cdx::BTree& tree = (*dcx)->tree(0);
  auto first = tree.first();
  ASSERT_TRUE(first.is_ok());
  auto e = tree.at(*first);
  ASSERT_TRUE(e.is_ok());
  // Parent 1, type Connection, name cn1 sorts first among the children of the database.
  EXPECT_EQ(e->key.substr(0, 23), "         1Connectioncn1");

  auto cat = read(path);
  ASSERT_TRUE(cat.is_ok());
  // The database rows come first, objects are numbered from 1, children point at parents.
  ASSERT_GE(cat->objects.size(), 5u);
  const char* db_rows[] = {"Database", "TransactionLog", "StoredProceduresSource",
                           "StoredProceduresObject", "StoredProceduresDependencies"};
  // Index i holds object i + 1, and each of the five, the first included, has object 1 as its
  // parent.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(cat->objects[i].id, i + 1);
    EXPECT_EQ(cat->objects[i].parent, 1);
    EXPECT_EQ(cat->objects[i].type, "Database");
    EXPECT_EQ(cat->objects[i].name, db_rows[i]);
  }
  for (const Object& o : cat->objects) {
    if (o.type != "Field" && o.type != "Index") continue;
    ASSERT_GE(o.parent, 1);
    // Works as a direct look-up because a new container has no deleted rows: object n stands at
    // index n - 1. After a replacement this would no longer hold.
    const std::string& owner = cat->objects[o.parent - 1].type;
    EXPECT_TRUE(owner == "Table" || owner == "View") << o.name;
  }
}

TEST_F(ContainerWrite, PutConnectionAddsOrReplacesOneConnectionAndKeepsTheRest) {
  const std::string path = file("vz.dbc");
  ASSERT_TRUE(create(path, sample()).is_ok());
  // Kept as the measure for what must not change.
  const auto before = read(path);
  ASSERT_TRUE(before.is_ok());
  ConnectionEntry cn2;
  cn2.name = "cn2";
  cn2.connect_string = "DRIVER={MariaDB Unicode};SERVER=h;PWD=***;";
  cn2.database = "firma";
  // The name isn't in the container yet, so this adds an object and drops none.
  ASSERT_TRUE(put_connection(path, cn2).is_ok());
  // A copy with one field changed, so the second call takes the replacing path. The count of two
  // below shows that the old row is gone.
  ConnectionEntry cn1 = before->connections[0];
  cn1.database = "alta";
  ASSERT_TRUE(put_connection(path, cn1).is_ok());

  auto cat = read(path);
  ASSERT_TRUE(cat.is_ok()) << cat.error().message;
  ASSERT_EQ(cat->connections.size(), 2u);
  ASSERT_NE(cat->connection("cn2"), nullptr);
  EXPECT_EQ(cat->connection("cn2")->database, "firma");
  EXPECT_EQ(cat->connection("cn1")->database, "alta");
  EXPECT_EQ(cat->views.size(), before->views.size());
  EXPECT_EQ(cat->tables.size(), before->tables.size());
  // The children of other objects must keep their parents as well, which the number of tables
  // alone would not show.
  EXPECT_EQ(cat->tables[0].fields, before->tables[0].fields);
}

// Covers both paths of put_view(): first a replacement under a name in another case, then a new
// view.
TEST_F(ContainerWrite, PutViewReplacesOneViewAndKeepsTheRestAndTheIndex) {
  const std::string path = file("vz.dbc");
  ASSERT_TRUE(create(path, sample()).is_ok());
  ViewEntry again;
  again.name = "V_FISDOC";  // the same view, any case
  again.sql = "SELECT nrdoc FROM fisdoc";
  again.remote = true;
  again.connection = "cn1";
  // One field where the old view had two, so a field left behind would show in the count.
  again.fields = {{"nrdoc", true, false, ""}};
  ASSERT_TRUE(put_view(path, again).is_ok());
  ViewEntry added;
  added.name = "v_new";
  added.sql = "SELECT 1";
  ASSERT_TRUE(put_view(path, added).is_ok());

  auto cat = read(path);
  ASSERT_TRUE(cat.is_ok()) << cat.error().message;
  std::vector<std::string> views;
  for (const ViewEntry& v : cat->views) views.push_back(v.name);
  // The replaced view moves behind "v_local", because its old rows are marked as deleted and the
  // new ones are appended at the end. It also takes the new spelling of its name.
  EXPECT_EQ(views, (std::vector<std::string>{"v_local", "V_FISDOC", "v_new"}));
  ASSERT_NE(cat->view("v_fisdoc"), nullptr);
  EXPECT_EQ(cat->view("v_fisdoc")->sql, "SELECT nrdoc FROM fisdoc");
  ASSERT_EQ(cat->view("v_fisdoc")->fields.size(), 1u) << "the old view's fields went with it";
  ASSERT_EQ(cat->tables.size(), 1u);
  EXPECT_EQ(cat->tables[0].fields, (std::vector<std::string>{"nrdoc", "data"}));
  ASSERT_EQ(cat->connections.size(), 1u);
  EXPECT_EQ(cat->connections[0].password, "s3cret");

  // The index holds one key per live object, the new view's among them.
  auto dcx = cdx::CompoundFile::open(file("vz.dcx"), false);
  ASSERT_TRUE(dcx.is_ok()) << dcx.error().message;
  (*dcx)->set_pad("OBJECTNAME", ' ');
  cdx::BTree& tree = (*dcx)->tree(0);
  size_t keys = 0;
  bool found = false;
  // An error from next() ends the loop as well, and the count below would then fall short.
  for (auto p = tree.first(); p.is_ok() && !p->at_end(); p = tree.next(*p)) {
    auto e = tree.at(*p);
    ASSERT_TRUE(e.is_ok());
    // Ten characters of parent id, "View" padded to ten, and the five of "v_new" make the 25
    // compared.
    found = found || e->key.substr(0, 25) == "         1View      v_new";
    ++keys;
  }
  // Deleted rows are filtered out of the index, so the keys match the live objects and not the
  // number of records.
  EXPECT_EQ(keys, cat->objects.size());
  EXPECT_TRUE(found);
}

TEST_F(ContainerWrite, DropConnectionsPacksThemOutAndKeepsEveryOtherObject) {
  const std::string path = file("vz.dbc");
  Catalogue c = sample();
  // A second connection with its own password, to show that all of them go and not just the first.
  c.connections.push_back({"cn_x", "DSN=alt;UID=v;PWD=altsecret;", "", "v", "altsecret", "x"});
  ASSERT_TRUE(create(path, c).is_ok());
  const auto before = read(path);
  ASSERT_TRUE(before.is_ok());

  ASSERT_TRUE(drop_connections(path).is_ok());
  auto cat = read(path);
  ASSERT_TRUE(cat.is_ok()) << cat.error().message;
  EXPECT_TRUE(cat->connections.empty());
  // Two rows fewer, as a connection has no children: 15 objects become 13.
  EXPECT_EQ(cat->objects.size(), before->objects.size() - 2);
  ASSERT_NE(cat->view("v_fisdoc"), nullptr);
  // A view refers to its connection by name in a property, which dropping the connection leaves as
  // it is.
  EXPECT_EQ(cat->view("v_fisdoc")->connection, "cn1");
  EXPECT_EQ(cat->view("v_fisdoc")->fields.size(), 2u);
  ASSERT_EQ(cat->tables.size(), 1u);
  EXPECT_EQ(cat->tables[0].fields, before->tables[0].fields);

  // Packed: no deleted row is left, and no connection string stays behind in either file.
  {
    auto t = dbf::Table::open(path, dbf::OpenMode::ReadOnly);
    ASSERT_TRUE(t.is_ok());
    // The record count includes deleted rows, while cat->objects holds live ones, so the two are
    // equal only if none is left.
    EXPECT_EQ((*t)->record_count(), cat->objects.size());
  }
  // Searched as raw bytes, because text left in a freed memo block or a deleted row would not show
  // through read(). The table and the memo are both checked.
  for (const char* name : {"vz.dbc", "vz.dct"}) {
    std::ifstream f(file(name), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes.find("s3cret"), std::string::npos) << name;
    EXPECT_EQ(bytes.find("altsecret"), std::string::npos) << name;
  }
  // The index was made again over the packed rows, and a connection put afterwards is found.
  {
    auto dcx = cdx::CompoundFile::open(file("vz.dcx"), false);
    ASSERT_TRUE(dcx.is_ok()) << dcx.error().message;
    (*dcx)->set_pad("OBJECTNAME", ' ');
    size_t keys = 0;
    cdx::BTree& tree = (*dcx)->tree(0);
    for (auto p = tree.first(); p.is_ok() && !p->at_end(); p = tree.next(*p)) ++keys;
    // A key left from before the packing would make this count too high.
    EXPECT_EQ(keys, cat->objects.size());
  }
  // A write after the packing shows that the new index can be opened and kept up to date.
  const Status put = put_connection(path, before->connections[0]);
  ASSERT_TRUE(put.is_ok()) << put.error().message;
  auto again = read(path);
  ASSERT_TRUE(again.is_ok());
  ASSERT_NE(again->connection("cn1"), nullptr);

  // A container without connections is packed and kept as it is.
  ASSERT_TRUE(drop_connections(path).is_ok());
  // The call before this one removed the connection just put back; this one finds none and still
  // packs and builds the index again.
  ASSERT_TRUE(drop_connections(path).is_ok());
  auto none = read(path);
  ASSERT_TRUE(none.is_ok());
  // `cat` was read before the connection was put back, so the sizes agree once it is gone again.
  EXPECT_EQ(none->objects.size(), cat->objects.size());
}

TEST(Catalogue, PasswordsAreMasked) {
  struct Case {
    const char* in;
    const char* out;
  };
  // An unbraced value ends at the first semicolon. A braced one runs to its closing brace, so
  // semicolons inside belong to it and "}}" doesn't end it; without a closing brace the rest of
  // the string is masked. The key matches in any case, but just where a key can stand: in
  // "UID=pwd=1" it is part of a value and stays.
  const Case cases[] = {
      {"DSN=x;UID=u;PWD=secret;", "DSN=x;UID=u;PWD=****;"},
      {"DSN=x;pwd=secret", "DSN=x;pwd=****"},
      {"PASSWORD=a;b;SERVER=s", "PASSWORD=****;b;SERVER=s"},
      {"DSN=x; Pwd={se;cret};DB=d", "DSN=x; Pwd=****;DB=d"},
      {"DSN=x;PWD={a}};se;cret};DB=d", "DSN=x;PWD=****;DB=d"},
      {"DSN=x;PWD={open;secret", "DSN=x;PWD=****"},
      {"DSN=x;UID=pwd=1", "DSN=x;UID=pwd=1"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(mask_password(c.in), c.out) << c.in;

  // The entry holds the password twice, in the connection string and in its own field; the
  // description shows it in neither form.
  ConnectionEntry cn{"cn1", "DSN=firma;PWD=topsecret", "", "", "topsecret", ""};
  EXPECT_EQ(cn.describe(), "cn1 (DSN=firma;PWD=****)");
}

TEST_F(ContainerWrite, PlainTableIsNotAContainer) {
  const std::string path = file("plain.dbf");
  { ASSERT_TRUE(dbf::Table::create(path, {{"A", 'C', 5, 0}}).is_ok()); }
  auto cat = read(path);
  ASSERT_FALSE(cat.is_ok());
  // A missing catalogue column gives this number, while a column of the wrong type counts as
  // damage. The message has to name the file.
  EXPECT_EQ(cat.error().number, err::kNotATable);
  EXPECT_NE(cat.error().message.find("plain.dbf"), std::string::npos);
}

// The open itself fails here, and the error from the table layer still has to carry the file name.
TEST_F(ContainerWrite, MissingContainerIsAnError) {
  auto cat = read(file("none.dbc"));
  ASSERT_FALSE(cat.is_ok());
  EXPECT_NE(cat.error().message.find("none.dbc"), std::string::npos);
}

// A damaged container: a copy of the peer's three files in a temporary folder, changed in
// place by the test. Every reader must refuse it naming the file and leave the files as
// they were.
class DamagedContainer : public tst::TempDirTest {
 protected:
  // The order matters: tests pick the table as 0 and the memo file as 1.
  static constexpr const char* kNames[] = {"SAMPLE-DB-TEST.DBC", "SAMPLE-DB-TEST.DCT",
                                           "SAMPLE-DB-TEST.DCX"};

  // Each test starts from fresh copies, and tests that loop over cases call restore() again
  // themselves.
  void SetUp() override {
    TST_NEED_SHARED("peer-dbf/sampledb");
    restore();
  }
  // The copies made again from the peer's files, writable whatever the fixtures' modes.
  void restore() const {
    namespace fs = std::filesystem;
    for (const char* n : kNames) {
      fs::copy_file(tst::shared_testdata() / "peer-dbf/sampledb" / n, file(n),
                    fs::copy_options::overwrite_existing);
      // Adds the two permissions and leaves the others alone, so copies of read-only files can be
      // changed.
      fs::permissions(file(n), fs::perms::owner_read | fs::perms::owner_write,
                      fs::perm_options::add);
    }
  }
  std::string dbc() const { return file(kNames[0]); }

  // Binary mode, so that offsets into the string are offsets in the file.
  static std::string bytes_of(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  // Replaces the whole content, so a shorter string also makes the file shorter.
  static void write_bytes(const std::string& path, const std::string& b) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(b.data(), static_cast<std::streamsize>(b.size()));
  }
  // Takes in every entry of the folder by name, so comparing two snapshots also shows a file that
  // was added or removed.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir()))
      files[e.path().filename().string()] = bytes_of(e.path().string());
    return files;
  }

  // The offset in the .dbc of field `name`'s descriptor.
  static size_t descriptor(const std::string& b, std::string_view name) {
    // Descriptors are 32 bytes each, start after the 32-byte header and end at a carriage return.
    // The name sits in the first 11 bytes and ends at a zero byte, where the string view stops as
    // well.
    for (size_t at = 32; at + 32 <= b.size() && b[at] != '\r'; at += 32)
      if (std::string_view(b.data() + at).substr(0, 11) == name) return at;
    ADD_FAILURE() << "no field " << name;
    // The failure is already recorded; the value just lets the caller go on.
    return 0;
  }
  // The offset in the .dbc of field `name` of record `recno`.
  static size_t field_at(const std::string& b, uint32_t recno, std::string_view name) {
    // Header numbers are stored low byte first. The casts to unsigned char keep bytes above 0x7F
    // from turning negative.
    const auto u16 = [&](size_t at) {
      return static_cast<size_t>(static_cast<unsigned char>(b[at])) |
             static_cast<size_t>(static_cast<unsigned char>(b[at + 1])) << 8;
    };
    // Bytes 12 to 15 of the descriptor hold the field's offset within the record. Added to it are
    // the header length at 8 and the record length at 10 for each record before this one: with a
    // header of 600, records of 170 and an offset of 1, record 6 gives 600 + 850 + 1 = 1451.
    const size_t d = descriptor(b, name);
    const size_t offset = u16(d + 12) | u16(d + 14) << 16;
    return u16(8) + (recno - 1) * u16(10) + offset;
  }
  // Writes low byte first. The number is made unsigned so that the shifts work the same for
  // negative values.
  static void put_i32(std::string& b, size_t at, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
  }
  void set_int(uint32_t recno, std::string_view field, int32_t v) const {
    std::string b = bytes_of(dbc());
    put_i32(b, field_at(b, recno, field), v);
    write_bytes(dbc(), b);
  }

  // read() and put_view() both refuse the container with `number`, naming the container and
  // the text `names`, and every file stays as it was.
  void expect_refused(int number, const std::string& names, const std::string& label) const {
    // Taken before the first call and compared after the last, so a write by any of the calls
    // between is caught.
    const auto before = snapshot();
    auto cat = read(dbc());
    ASSERT_FALSE(cat.is_ok()) << label;
    EXPECT_EQ(cat.error().number, number) << label << ": " << cat.error().message;
    EXPECT_NE(cat.error().message.find("SAMPLE-DB-TEST"), std::string::npos)
        << label << ": " << cat.error().message;
    EXPECT_NE(cat.error().message.find(names), std::string::npos)
        << label << ": " << cat.error().message;
    // A valid view with one field, so a refusal can only come from the container.
    ViewEntry v;
    v.name = "v_new";
    v.sql = "SELECT 1";
    v.fields = {{"a", false, false, ""}};
    const Status put = put_view(dbc(), v);
    ASSERT_FALSE(put.is_ok()) << label;
    EXPECT_EQ(put.error().number, number) << label << ": " << put.error().message;
    EXPECT_NE(put.error().message.find("SAMPLE-DB-TEST"), std::string::npos)
        << label << ": " << put.error().message;
    // Dropping connections is held to the same error number, as it makes the same checks before it
    // writes.
    const Status drop = drop_connections(dbc());
    ASSERT_FALSE(drop.is_ok()) << label;
    EXPECT_EQ(drop.error().number, number) << label << ": " << drop.error().message;
    EXPECT_TRUE(snapshot() == before) << label << ": the files changed";
  }
};

TEST_F(DamagedContainer, RetypedCatalogueColumnIsRefusedNamingIt) {
  // A type whose fixed width the column's width cannot be is refused by the table layer
  // already; one of the same width by the container's own column check.
  struct Case {
    const char* field;
    char type;
    int number;
  };
  // OBJECTID is four bytes wide, which a character column may be but a currency column, fixed at
  // eight, may not. So 'C' gets as far as the container's check and 'Y' is stopped earlier, with
  // the other number.
  const Case cases[] = {
      {"OBJECTID", 'C', err::kTableDamaged}, {"OBJECTID", 'Y', err::kNotATable},
      {"PARENTID", 'C', err::kTableDamaged}, {"PARENTID", 'L', err::kNotATable},
      {"OBJECTTYPE", 'I', err::kNotATable},  {"OBJECTTYPE", 'N', err::kTableDamaged},
      {"OBJECTNAME", 'I', err::kNotATable},  {"OBJECTNAME", 'M', err::kNotATable},
      {"PROPERTY", 'I', err::kTableDamaged}, {"PROPERTY", 'C', err::kTableDamaged},
  };
  for (const Case& c : cases) {
    // Starts each case from sound files, so that one wrong column is tested at a time.
    restore();
    std::string b = bytes_of(dbc());
    // The type letter is byte 11 of the descriptor, right after the name.
    b[descriptor(b, c.field) + 11] = c.type;
    write_bytes(dbc(), b);
    expect_refused(c.number, c.field, fmt::format("{} as {}", c.field, c.type));
  }
}

TEST_F(DamagedContainer, PropertyListRunningPastItsMemoIsRefusedNamingTheObject) {
  const std::string table = bytes_of(dbc());
  const std::string dct_path = file(kNames[1]);
  std::string dct = bytes_of(dct_path);
  const size_t at = field_at(table, 6, "PROPERTY");  // object 6, table "types"
  // The record holds the memo's block number as four bytes, low byte first, so the loop starts
  // from the highest one.
  uint32_t block = 0;
  for (int i = 3; i >= 0; --i) block = (block << 8) | static_cast<unsigned char>(table[at + i]);
  // The memo file keeps its block size in bytes 6 and 7, high byte first. The text of a memo
  // starts 8 bytes into its block, after the block header: block 10 with a size of 64 begins at
  // 640 and its text at 648.
  const size_t block_size =
      size_t{static_cast<unsigned char>(dct[6])} << 8 | static_cast<unsigned char>(dct[7]);
  // The memo's first property claims far more bytes than the memo holds.
  put_i32(dct, block * block_size + 8, 0x7FFFFFF0);
  write_bytes(dct_path, dct);
  // The message must name the object, which works because read_rows() sets type and name before it
  // decodes the properties.
  expect_refused(err::kTableDamaged, "object 6 (Table types)", "property list");
}

TEST_F(DamagedContainer, MissingOrCutShortFilesAreRefused) {
  struct Case {
    const char* what;
    size_t file;  // of kNames
    size_t keep;  // bytes kept, or 0 for the file removed
    int number;
  };
  const Case cases[] = {
      {"memo file missing", 1, 0, err::kMemoFileMissing},
      {"memo file cut in half", 1, 1, err::kMemoFileMissing},
      {"table cut inside its last object", 0, 100, err::kTableDamaged},
  };
  for (const Case& c : cases) {
    restore();
    const std::string path = file(kNames[c.file]);
    // For the memo file a `keep` other than 0 cuts it to half its size. For the table it is the
    // number of bytes taken off the end, here 100, which reaches into the last record.
    if (c.keep == 0) {
      std::filesystem::remove(path);
    } else {
      const std::string b = bytes_of(path);
      write_bytes(path, b.substr(0, c.file == 1 ? b.size() / 2 : b.size() - c.keep));
    }
    expect_refused(c.number, "", c.what);
  }
}

TEST_F(ContainerWrite, ViewOfAnUnknownWhereTypeIsRefused) {
  const std::string path = file("vz.dbc");
  // One below the range, one above it and a negative number. create() writes the number as it is
  // given; the check is made on reading.
  for (const int32_t where : {0, 5, -1}) {
    Catalogue c = sample();
    c.views[0].where_type = static_cast<WhereType>(where);
    ASSERT_TRUE(create(path, c).is_ok());
    auto cat = read(path);
    ASSERT_FALSE(cat.is_ok()) << where;
    EXPECT_EQ(cat.error().number, err::kTableDamaged);
    // The text comes from describe(): the path, the object's id, then its type and name.
    EXPECT_NE(cat.error().message.find("vz.dbc, object"), std::string::npos) << cat.error().message;
    EXPECT_NE(cat.error().message.find("View v_fisdoc"), std::string::npos) << cat.error().message;
  }
}

TEST_F(DamagedContainer, NoObjectIdIsGivenPastTheTopOfItsRange) {
  // The largest value of a signed 32-bit integer.
  constexpr int32_t kTop = 2147483647;
  struct Case {
    int32_t last_id;
    size_t fields;  // of the view added: it takes 1 + fields ids
    bool fits;
  };
  // At the top no id is left. One below it leaves one, which a view with a field exceeds and a
  // view alone just fills. Two below it leaves two, enough for a view and one field.
  const Case cases[] = {
      {kTop, 0, false}, {kTop - 1, 1, false}, {kTop - 1, 0, true}, {kTop - 2, 1, true}};
  for (const Case& c : cases) {
    restore();
    // The highest id decides where new ones start, so changing this one row is enough to move the
    // container to the end of the range.
    set_int(58, "OBJECTID", c.last_id);  // the last object, a relation: nothing points at it
    ViewEntry v;
    v.name = "v_top";
    v.sql = "SELECT 1";
    for (size_t k = 0; k < c.fields; ++k) {
      ViewField f;
      f.name = fmt::format("f{}", k);
      v.fields.push_back(f);
    }
    const auto before = snapshot();
    const Status put = put_view(dbc(), v);
    if (!c.fits) {
      ASSERT_FALSE(put.is_ok()) << c.last_id;
      EXPECT_EQ(put.error().number, err::kTableDamaged);
      EXPECT_NE(put.error().message.find("SAMPLE-DB-TEST"), std::string::npos)
          << put.error().message;
      // The refusal has to come before the old rows are marked, or the files would differ.
      EXPECT_TRUE(snapshot() == before) << c.last_id << ": the files changed";
      continue;
    }
    ASSERT_TRUE(put.is_ok()) << c.last_id << ": " << put.error().message;
    auto cat = read(dbc());
    ASSERT_TRUE(cat.is_ok()) << cat.error().message;
    // New rows are appended, so the last object is the view or its last field, and in both fitting
    // cases it takes the very last id.
    EXPECT_EQ(cat->objects.back().id, kTop) << c.last_id;
    ASSERT_NE(cat->view("v_top"), nullptr);
    EXPECT_EQ(cat->view("v_top")->fields.size(), c.fields);
  }
}

TEST_F(ContainerWrite, ContainerCreatedByARelativePathOpensAgain) {
  // Puts the working folder back in its destructor, so that a failed ASSERT, which leaves the test
  // early, doesn't carry the change into later tests.
  struct Cwd {
    std::filesystem::path before = std::filesystem::current_path();
    ~Cwd() { std::filesystem::current_path(before); }
  } cwd;
  std::filesystem::current_path(dir());
  std::filesystem::create_directory("rel");
  ASSERT_TRUE(create("rel/vz.dbc", sample()).is_ok());
  EXPECT_TRUE(std::filesystem::exists(file("rel/vz.dcx")));
  // Would exist if the index path, already relative to the working folder, were taken as relative
  // to the table's folder once more. build_index() avoids this by passing the bare file name.
  EXPECT_FALSE(std::filesystem::exists(file("rel/rel")));

  ViewEntry added;
  added.name = "v_new";
  added.sql = "SELECT 1";
  // put_view() finds and opens the index by its own path and not by its bare name, so the relative
  // form is tried here as well.
  ASSERT_TRUE(put_view("rel/vz.dbc", added).is_ok());
  auto cat = read("rel/vz.dbc");
  ASSERT_TRUE(cat.is_ok()) << cat.error().message;
  EXPECT_NE(cat->view("v_new"), nullptr);
  EXPECT_EQ(cat->tables.size(), 1u);
  auto dcx = cdx::CompoundFile::open(file("rel/vz.dcx"), false);
  ASSERT_TRUE(dcx.is_ok()) << dcx.error().message;
  // Both tags are still there after the view was added.
  EXPECT_EQ((*dcx)->tags().size(), 2u);
}

}  // namespace
}  // namespace rt::dbc
