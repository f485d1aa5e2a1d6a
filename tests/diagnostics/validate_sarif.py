#!/usr/bin/env python3
"""Validates a SARIF log against a JSON schema.

Usage: validate_sarif.py SCHEMA LOG
Exits 0 when the log is valid, 1 with the errors when it is not, and 77 when
no validator is installed (the python3-jsonschema package).
"""
import json
import sys

VALIDATOR_MISSING = 77

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema is not installed", file=sys.stderr)
    sys.exit(VALIDATOR_MISSING)


def main():
    schema_path, log_path = sys.argv[1], sys.argv[2]
    with open(schema_path, encoding="utf-8") as schema_file:
        schema = json.load(schema_file)
    with open(log_path, encoding="utf-8") as log_file:
        log = json.load(log_file)
    validator_class = jsonschema.validators.validator_for(schema)
    validator = validator_class(schema, format_checker=validator_class.FORMAT_CHECKER)
    errors = sorted(validator.iter_errors(log), key=lambda error: list(error.path))
    for error in errors:
        print("/".join(str(part) for part in error.path) + ": " + error.message)
    sys.exit(1 if errors else 0)


main()
