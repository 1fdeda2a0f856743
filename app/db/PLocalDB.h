#pragma once

// The tables of the local database. Every start runs each table's create
// statement and then the statements that add the columns of later versions;
// on a database that already has them they fail, and their failures are
// ignored, so an old database gains what it lacks and a current one stays as
// it is.

#include <initializer_list>
#include <string>

namespace persistent {
class Connection;
}

namespace PLocalDB {

// Sets up every table, in this order: PKVStore, PUser, PItem, PGuanka,
// PItemOperQueue. False when the database file cannot be opened.
bool init(const std::string& path);

// Runs schema statements one by one on the connection; their result codes are
// not looked at.
void runSchema(persistent::Connection& connection, std::initializer_list<const char*> statements);

}  // namespace PLocalDB
