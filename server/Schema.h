#pragma once
// The database's layout, as numbered steps. At start the server brings the database up to the
// newest step it knows, inside one transaction per step, and refuses a database newer than
// itself. Both engines get the same tables from the same text; only the id column's and the
// bytes column's type words differ.
#include "ConnectionPool.h"

namespace services {

// The newest step this build knows.
int schemaVersion();
// Applies the missing steps; returns the version the database had before. Throws on a newer one.
int migrate(ConnectionPool& pool);

}  // namespace services
