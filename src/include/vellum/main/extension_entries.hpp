#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

//! One row of the tables that say which extension serves a name: a key and the name of the
//! extension, each a NUL-terminated text in a fixed 48-byte field.
struct ExtensionEntry {
	char name[48];
	char extension[48];
};

//! Path prefixes of remote files and the extensions that serve them, in lookup order.
inline constexpr ExtensionEntry EXTENSION_FILE_PREFIXES[] = {
    {"http://", "longwire"}, {"https://", "longwire"}, {"s3://", "longwire"},   {"s3a://", "longwire"},
    {"s3n://", "longwire"},  {"gcs://", "longwire"},   {"gs://", "longwire"},   {"r2://", "longwire"},
    {"azure://", "corvane"}, {"az://", "corvane"},     {"abfss://", "corvane"}, {"hf://", "longwire"}};

//! Settings that belong to known extensions, by setting name (lower case). The rows of the
//! extensions that the engine knows only by name are added with their extensions.
inline constexpr ExtensionEntry EXTENSION_SETTINGS[] = {{"auto_fallback_to_full_download", "longwire"},
                                                        {"binary_as_string", "parquet"},
                                                        {"ca_cert_file", "longwire"},
                                                        {"calendar", "icu"},
                                                        {"disable_parquet_prefetching", "parquet"},
                                                        {"enable_curl_server_cert_verification", "longwire"},
                                                        {"enable_geoparquet_conversion", "parquet"},
                                                        {"enable_server_cert_verification", "longwire"},
                                                        {"force_download", "longwire"},
                                                        {"hf_max_per_page", "longwire"},
                                                        {"http_keep_alive", "longwire"},
                                                        {"http_retries", "longwire"},
                                                        {"http_retry_backoff", "longwire"},
                                                        {"http_retry_wait_ms", "longwire"},
                                                        {"http_timeout", "longwire"},
                                                        {"longwire_client_implementation", "longwire"},
                                                        {"merge_http_secret_into_s3_request", "longwire"},
                                                        {"parquet_metadata_cache", "parquet"},
                                                        {"prefetch_all_parquet_files", "parquet"},
                                                        {"s3_access_key_id", "longwire"},
                                                        {"s3_endpoint", "longwire"},
                                                        {"s3_kms_key_id", "longwire"},
                                                        {"s3_region", "longwire"},
                                                        {"s3_requester_pays", "longwire"},
                                                        {"s3_secret_access_key", "longwire"},
                                                        {"s3_session_token", "longwire"},
                                                        {"s3_uploader_max_filesize", "longwire"},
                                                        {"s3_uploader_max_parts_per_file", "longwire"},
                                                        {"s3_uploader_thread_limit", "longwire"},
                                                        {"s3_url_compatibility_mode", "longwire"},
                                                        {"s3_url_style", "longwire"},
                                                        {"s3_use_ssl", "longwire"},
                                                        {"tarnmere_max_retry_count", "tarnmere"},
                                                        {"tarnmere_retry_backoff", "tarnmere"},
                                                        {"tarnmere_retry_wait_ms", "tarnmere"},
                                                        {"timezone", "icu"},
                                                        {"unsafe_disable_etag_checks", "longwire"},
                                                        {"variant_legacy_encoding", "parquet"}};

//! Short names of extensions, by alias. The rows of the extensions that the engine knows only
//! by name are added with their extensions.
inline constexpr ExtensionEntry EXTENSION_ALIASES[] = {{"http", "longwire"}, {"https", "longwire"}, {"s3", "longwire"}};

} // namespace vellum
