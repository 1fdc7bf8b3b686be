// Throughput of the JSON library: parsing a large generated document (about
// 40 MB of records with objects, arrays, strings and numbers), writing it
// back, and, for comparison, simdjson's DOM parser on the same bytes.
#include "yyjson.h"

#include <benchmark/benchmark.h>

#ifdef VELLUM_BENCHMARK_SIMDJSON
#include <simdjson.h>
#endif

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// Records shaped like application data: short keys, identifiers, names,
// free text with an occasional escape or non-ASCII character, reals,
// booleans, nulls, nested objects and arrays of numbers and strings.
std::string GenerateDocument(size_t target_bytes) {
	std::mt19937_64 rng(42);
	const char *const words[] = {"alpha", "bravo",   "charlie", "delta", "echo", "foxtrot",  "golf",  "hotel",
	                             "india", "juliett", "kilo",    "lima",  "mike", "november", "oscar", "papa"};
	const char *const extras[] = {" caf\xC3\xA9", " \\\"quoted\\\"", " line\\nbreak",
	                              " \xE2\x82\xAC"
	                              "5",
	                              ""};
	std::string text = "[";
	size_t id = 0;
	while (text.size() < target_bytes) {
		if (id > 0) {
			text += ',';
		}
		text += "{\"id\":" + std::to_string(id);
		text += ",\"name\":\"" + std::string(words[rng() % 16]) + "_" + std::to_string(rng() % 100000) + "\"";
		text += ",\"active\":" + std::string(rng() % 2 ? "true" : "false");
		char real[32];
		snprintf(real, sizeof(real), "%.6f", static_cast<double>(rng() % 100000000) / 1000.0 - 50000.0);
		text += ",\"score\":" + std::string(real);
		text += ",\"balance\":" + std::to_string(static_cast<int64_t>(rng() % 2000000) - 1000000);
		text += ",\"location\":{\"lat\":";
		snprintf(real, sizeof(real), "%.7g", static_cast<double>(rng() % 180000000) / 1000000.0 - 90.0);
		text += real;
		text += ",\"lon\":";
		snprintf(real, sizeof(real), "%.7g", static_cast<double>(rng() % 360000000) / 1000000.0 - 180.0);
		text += real;
		text += "}";
		text += ",\"tags\":[";
		for (unsigned i = 0, n = rng() % 5; i < n; i++) {
			text += (i ? ",\"" : "\"") + std::string(words[rng() % 16]) + "\"";
		}
		text += "],\"history\":[";
		for (unsigned i = 0, n = rng() % 8; i < n; i++) {
			text += (i ? "," : "") + std::to_string(rng() % 10000);
		}
		text += "],\"bio\":\"";
		for (unsigned i = 0, n = 3 + rng() % 12; i < n; i++) {
			text += (i ? " " : "") + std::string(words[rng() % 16]);
		}
		text += extras[rng() % 5];
		text += "\",\"parent\":" + (rng() % 3 ? std::string("null") : std::to_string(rng() % id + 1));
		text += "}";
		id++;
	}
	text += "]";
	return text;
}

// A bump allocator over one reusable block, released as a whole between
// documents: the way the engine's arena serves the JSON functions. The most
// recent allocation grows in place.
class ArenaAllocator {
public:
	explicit ArenaAllocator(size_t capacity) : block(static_cast<char *>(malloc(capacity))), capacity(capacity) {
		memset(block, 0, capacity); // touch the pages once, up front
	}
	~ArenaAllocator() { free(block); }
	void Reset() {
		used = 0;
		last = nullptr;
	}
	yyjson_alc Alc() { return {Malloc, Realloc, Free, this}; }

private:
	static void *Malloc(void *ctx, size_t size) {
		auto *self = static_cast<ArenaAllocator *>(ctx);
		size = (size + 15) & ~static_cast<size_t>(15);
		if (self->capacity - self->used < size) {
			return nullptr;
		}
		self->last = self->block + self->used;
		self->used += size;
		return self->last;
	}
	static void *Realloc(void *ctx, void *ptr, size_t old_size, size_t size) {
		auto *self = static_cast<ArenaAllocator *>(ctx);
		size = (size + 15) & ~static_cast<size_t>(15);
		if (ptr == self->last && static_cast<size_t>(self->block + self->capacity - self->last) >= size) {
			self->used = static_cast<size_t>(self->last - self->block) + size;
			return ptr;
		}
		void *grown = Malloc(ctx, size);
		if (grown) {
			memcpy(grown, ptr, old_size);
		}
		return grown;
	}
	static void Free(void *, void *) {}

	char *block;
	size_t capacity;
	size_t used = 0;
	char *last = nullptr;
};

const std::string &Document() {
	static const std::string document = GenerateDocument(40 << 20);
	return document;
}

void BM_JsonRead(benchmark::State &state) {
	const std::string &json = Document();
	for (auto _ : state) {
		yyjson_read_err err;
		yyjson_doc *doc = yyjson_read_opts(const_cast<char *>(json.data()), json.size(), 0, nullptr, &err);
		if (!doc) {
			state.SkipWithError(err.msg);
			break;
		}
		benchmark::DoNotOptimize(doc->root);
		yyjson_doc_free(doc);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_JsonRead)->Unit(benchmark::kMillisecond);

// Reading into an arena that is reused for every document, as the engine's
// JSON functions do; no page of memory is handed back between iterations.
void BM_JsonReadArena(benchmark::State &state) {
	const std::string &json = Document();
	ArenaAllocator arena(json.size() * 6);
	yyjson_alc alc = arena.Alc();
	for (auto _ : state) {
		arena.Reset();
		yyjson_read_err err;
		yyjson_doc *doc = yyjson_read_opts(const_cast<char *>(json.data()), json.size(), 0, &alc, &err);
		if (!doc) {
			state.SkipWithError(err.msg);
			break;
		}
		benchmark::DoNotOptimize(doc->root);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_JsonReadArena)->Unit(benchmark::kMillisecond);

// The JSON extension's flags: trailing commas, NaN and infinity, big numbers
// kept as text.
void BM_JsonReadExtensionFlags(benchmark::State &state) {
	const std::string &json = Document();
	for (auto _ : state) {
		yyjson_doc *doc = yyjson_read_opts(const_cast<char *>(json.data()), json.size(), 148, nullptr, nullptr);
		benchmark::DoNotOptimize(doc);
		yyjson_doc_free(doc);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_JsonReadExtensionFlags)->Unit(benchmark::kMillisecond);

void BM_JsonReadInsitu(benchmark::State &state) {
	const std::string &json = Document();
	std::string buffer(json.size() + YYJSON_PADDING_SIZE, '\0');
	for (auto _ : state) {
		state.PauseTiming();
		memcpy(&buffer[0], json.data(), json.size());
		state.ResumeTiming();
		yyjson_doc *doc = yyjson_read_opts(&buffer[0], json.size(), YYJSON_READ_INSITU, nullptr, nullptr);
		benchmark::DoNotOptimize(doc);
		yyjson_doc_free(doc);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_JsonReadInsitu)->Unit(benchmark::kMillisecond);

void BM_JsonWrite(benchmark::State &state) {
	const std::string &json = Document();
	yyjson_doc *doc = yyjson_read(json.data(), json.size(), 0);
	size_t written = 0;
	for (auto _ : state) {
		size_t len = 0;
		char *text = yyjson_write(doc, 0, &len);
		benchmark::DoNotOptimize(text);
		free(text);
		written += len;
	}
	yyjson_doc_free(doc);
	state.SetBytesProcessed(static_cast<int64_t>(written));
}
BENCHMARK(BM_JsonWrite)->Unit(benchmark::kMillisecond);

void BM_JsonWriteArena(benchmark::State &state) {
	const std::string &json = Document();
	yyjson_doc *doc = yyjson_read(json.data(), json.size(), 0);
	ArenaAllocator arena(json.size() * 3);
	yyjson_alc alc = arena.Alc();
	size_t written = 0;
	for (auto _ : state) {
		arena.Reset();
		size_t len = 0;
		char *text = yyjson_write_opts(doc, 0, &alc, &len, nullptr);
		benchmark::DoNotOptimize(text);
		written += len;
	}
	yyjson_doc_free(doc);
	state.SetBytesProcessed(static_cast<int64_t>(written));
}
BENCHMARK(BM_JsonWriteArena)->Unit(benchmark::kMillisecond);

void BM_JsonWritePretty(benchmark::State &state) {
	const std::string &json = Document();
	yyjson_doc *doc = yyjson_read(json.data(), json.size(), 0);
	size_t written = 0;
	for (auto _ : state) {
		size_t len = 0;
		char *text = yyjson_write(doc, YYJSON_WRITE_PRETTY, &len);
		benchmark::DoNotOptimize(text);
		free(text);
		written += len;
	}
	yyjson_doc_free(doc);
	state.SetBytesProcessed(static_cast<int64_t>(written));
}
BENCHMARK(BM_JsonWritePretty)->Unit(benchmark::kMillisecond);

void BM_JsonMutableWrite(benchmark::State &state) {
	const std::string &json = Document();
	yyjson_doc *doc = yyjson_read(json.data(), json.size(), 0);
	yyjson_mut_doc *mut = yyjson_doc_mut_copy(doc, nullptr);
	yyjson_doc_free(doc);
	size_t written = 0;
	for (auto _ : state) {
		size_t len = 0;
		char *text = yyjson_mut_write(mut, 0, &len);
		benchmark::DoNotOptimize(text);
		free(text);
		written += len;
	}
	yyjson_mut_doc_free(mut);
	state.SetBytesProcessed(static_cast<int64_t>(written));
}
BENCHMARK(BM_JsonMutableWrite)->Unit(benchmark::kMillisecond);

#ifdef VELLUM_BENCHMARK_SIMDJSON
void BM_SimdjsonDomParse(benchmark::State &state) {
	const std::string &json = Document();
	simdjson::padded_string padded(json);
	simdjson::dom::parser parser;
	for (auto _ : state) {
		simdjson::dom::element root;
		auto error = parser.parse(padded).get(root);
		if (error) {
			state.SkipWithError(simdjson::error_message(error));
			break;
		}
		benchmark::DoNotOptimize(root);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_SimdjsonDomParse)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
