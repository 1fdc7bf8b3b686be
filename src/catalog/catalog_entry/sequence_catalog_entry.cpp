#include "vellum/catalog/catalog_entry/sequence_catalog_entry.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/parser/parsed_data/create_sequence_info.hpp"
#include "vellum/transaction/vell_transaction.hpp"
#include "vellum/common/helper.hpp"

#include <locale>
#include <sstream>

namespace vellum {

SequenceData::SequenceData(CreateSequenceInfo &info)
    : usage_count(info.usage_count), counter(info.start_value), last_value(info.start_value), increment(info.increment),
      start_value(info.start_value), min_value(info.min_value), max_value(info.max_value), cycle(info.cycle) {}

SequenceCatalogEntry::SequenceCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateSequenceInfo &info)
    : StandardEntry(CatalogType::SEQUENCE_ENTRY, schema, catalog, info.name), data(info) {
	temporary = info.temporary;
	comment = info.comment;
	tags = info.tags;
}

SequenceCatalogEntry::~SequenceCatalogEntry() = default;

SequenceData SequenceCatalogEntry::GetData() const {
	std::lock_guard<std::mutex> guard(lock);
	return data;
}

int64_t SequenceCatalogEntry::CurrentValue() {
	std::lock_guard<std::mutex> guard(lock);
	if (data.usage_count == 0) {
		throw SequenceException("currval: sequence is not yet defined in this session");
	}
	return data.last_value;
}

int64_t SequenceCatalogEntry::NextValue(VellTransaction &transaction) {
	std::lock_guard<std::mutex> guard(lock);
	int64_t result = data.counter;
	int64_t next_counter;
	bool overflow = __builtin_add_overflow(data.counter, data.increment, &next_counter);
	// The counter moves on even when the checks below refuse the value.
	data.counter = next_counter;
	if (data.cycle) {
		if (overflow) {
			data.counter = data.increment < 0 ? data.max_value : data.min_value;
		} else if (data.counter < data.min_value) {
			data.counter = data.max_value;
		} else if (data.counter > data.max_value) {
			data.counter = data.min_value;
		}
	} else {
		if (result < data.min_value || (overflow && data.increment < 0)) {
			throw SequenceException("nextval: reached minimum value of sequence \"%s\" (%lld)", name, data.min_value);
		}
		if (result > data.max_value || overflow) {
			throw SequenceException("nextval: reached maximum value of sequence \"%s\" (%lld)", name, data.max_value);
		}
	}
	data.usage_count++;
	data.last_value = result;
	if (!temporary) {
		// recorded under our lock: the lock order is the sequence, then the transaction
		transaction.PushSequenceUsage(*this, data);
	}
	return result;
}

void SequenceCatalogEntry::ReplayValue(uint64_t usage_count, int64_t counter) {
	if (usage_count > data.usage_count) {
		data.usage_count = usage_count;
		data.counter = counter;
	}
}

unique_ptr<CreateInfo> SequenceCatalogEntry::GetInfo() const {
	auto snapshot = GetData();
	auto result = make_uniq<CreateSequenceInfo>();
	result->catalog = catalog.GetName();
	result->schema = schema.name;
	result->name = name;
	result->usage_count = snapshot.usage_count;
	result->increment = snapshot.increment;
	result->min_value = snapshot.min_value;
	result->max_value = snapshot.max_value;
	result->start_value = snapshot.counter;
	result->cycle = snapshot.cycle;
	result->dependencies = dependencies;
	result->comment = comment;
	result->tags = tags;
	return std::move(result);
}

unique_ptr<CatalogEntry> SequenceCatalogEntry::Copy(ClientContext &context) const {
	auto create_info = GetInfo();
	auto result = make_uniq<SequenceCatalogEntry>(catalog, schema, create_info->Cast<CreateSequenceInfo>());
	result->data = GetData();
	return std::move(result);
}

std::string SequenceCatalogEntry::ToSQL() const {
	auto snapshot = GetData();
	std::stringstream ss;
	ss.imbue(std::locale::classic());
	ss << "CREATE SEQUENCE " << name;
	ss << " INCREMENT BY " << snapshot.increment;
	ss << " MINVALUE " << snapshot.min_value;
	ss << " MAXVALUE " << snapshot.max_value;
	ss << " START " << snapshot.counter;
	ss << " " << (snapshot.cycle ? "CYCLE" : "NO CYCLE") << ";";
	return ss.str();
}

} // namespace vellum
