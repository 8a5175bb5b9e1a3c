#!/bin/sh
# Writes, as ctest's JUnit XML, one skipped test for a suite this host
# cannot run, with the reason, so that the run's summary names it.
#
#   test_skip.sh JUNIT_FILE SUITE REASON
set -eu
junit=$1
suite=$2
reason=$(printf '%s' "$3" | sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g')
mkdir -p "$(dirname "$junit")"
cat >"$junit" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="$suite" tests="1" failures="0" disabled="0" skipped="1">
	<testcase name="$suite" classname="$suite" time="0" status="run">
		<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
		<system-out>$reason</system-out>
	</testcase>
</testsuite>
XML
echo "skipped: $suite ($reason)"
