#!/usr/bin/env bash
# The deploy files hold together: promtool accepts the scrape configuration and the alert rules,
# the rules' unit tests pass, and every `yut server` option the Dockerfile and the Fleet pass is one
# the command knows. Skipped (77) when promtool is missing.
#   deploy-files.sh YUT SOURCE_DIR
set -euo pipefail
yut=$1
deploy=$2/deploy
fail() { echo "FAIL: $*" >&2; exit 1; }

"$yut" server --help > /dev/null || fail "yut server --help exited $?"
help=$("$yut" server --help)
for file in "$deploy/Dockerfile" "$deploy/agones/fleet.yaml"; do
  for option in $(grep -o -- '"--[a-z-]*"' "$file" | tr -d '"' | sort -u); do
    grep -q -- "$option" <<< "$help" || fail "$file passes $option, which yut server does not know"
  done
done

if ! command -v promtool > /dev/null; then
  echo "promtool is not installed (Debian's prometheus package has it): the Prometheus checks are skipped"
  exit 77
fi
promtool check config "$deploy/prometheus/prometheus.yml" || fail "promtool check config"
promtool check rules "$deploy/prometheus/alerts.yml" || fail "promtool check rules"
(cd "$deploy/prometheus" && promtool test rules alerts-test.yml) || fail "promtool test rules"
echo "deploy-files: ok"
