#include "vellum/parser/tableref/show_ref.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

ShowRef::ShowRef() : TableRef(TYPE), show_type(ShowType::DESCRIBE) {}

std::string ShowRef::ToString() const {
	std::string result;
	switch (show_type) {
	case ShowType::SUMMARY:
		result = "SUMMARIZE ";
		break;
	case ShowType::SHOW_FROM:
		result = "SHOW TABLES FROM ";
		if (!catalog_name.empty()) {
			result += KeywordHelper::WriteOptionallyQuoted(catalog_name, '"');
			if (!schema_name.empty()) {
				result += ".";
			}
		}
		result += KeywordHelper::WriteOptionallyQuoted(schema_name, '"');
		break;
	default:
		result = "DESCRIBE ";
		break;
	}
	if (query) {
		result += "(" + query->ToString() + ")";
	} else if (table_name != "__show_tables_expanded") {
		result += table_name;
	}
	return result;
}

bool ShowRef::Equals(const TableRef &other_p) const {
	if (!TableRef::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<ShowRef>();
	if (query.get() != other.query.get()) {
		if (!query || !other.query || !query->Equals(other.query.get())) {
			return false;
		}
	}
	return table_name == other.table_name && show_type == other.show_type;
}

unique_ptr<TableRef> ShowRef::Copy() {
	auto result = make_uniq<ShowRef>();
	result->table_name = table_name;
	result->catalog_name = catalog_name;
	result->schema_name = schema_name;
	result->query = query ? query->Copy() : nullptr;
	result->show_type = show_type;
	CopyProperties(*result);
	return std::move(result);
}

void ShowRef::Serialize(Serializer &serializer) const {
	throw NotImplementedException("Writing a SHOW reference is not implemented yet");
}

} // namespace vellum
