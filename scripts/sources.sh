# The tracked source files the linters and formatters cover, NUL-separated (sourced by scripts/lint and
# scripts/format; run from the repository root).
page_sources() { git ls-files -z -- '*.ts' '*.tsx' '*.js' '*.mjs' '*.cjs'; }
host_sources() { git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp'; }
