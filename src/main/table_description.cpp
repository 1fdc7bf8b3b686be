#include "vellum/main/table_description.hpp"

namespace vellum {

TableDescription::TableDescription(std::string database_p, std::string schema_p, std::string table_p)
    : database(std::move(database_p)), schema(std::move(schema_p)), table(std::move(table_p)) {}

} // namespace vellum
